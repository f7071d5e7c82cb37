-- Master data tables: business units, warehouses, departments, in/out reasons, currencies, value lists.

-- 单位 business units (customers, suppliers, outsourcing partners) in one code tree
CREATE TABLE JC_DWINFO (
    ID INTEGER NOT NULL PRIMARY KEY,
    dw_no VARCHAR(20),
    dw_mc VARCHAR(40),
    dw_lxr VARCHAR(20),
    dw_lxdh VARCHAR(20),
    dw_lx VARCHAR(1),
    dw_sjbm VARCHAR(25),
    dw_bcbm VARCHAR(25),
    dw_sfxj VARCHAR(1) DEFAULT '',
    dw_tyf SMALLINT DEFAULT 0,
    dw_qjfs VARCHAR(1),
    dw_khdz VARCHAR(100),
    dw_sjhm VARCHAR(20),
    dw_czhm VARCHAR(20),
    dw_bbfh VARCHAR(10),
    dw_gkf SMALLINT DEFAULT 0,
    dw_hsf SMALLINT DEFAULT 0,
    dw_zjm VARCHAR(50),
    dw_yf NUMERIC(18,2) DEFAULT 0
);
CREATE INDEX ix_jc_dwinfo_dw_sjbm ON JC_DWINFO (dw_sjbm);
CREATE INDEX ix_jc_dwinfo_dw_bcbm ON JC_DWINFO (dw_bcbm);
CREATE INDEX ix_jc_dwinfo_dw_no ON JC_DWINFO (dw_no);

-- 仓库 warehouses
CREATE TABLE JC_CKINFO (
    ID INTEGER NOT NULL PRIMARY KEY,
    CK_NO VARCHAR(5),
    CK_MC VARCHAR(50),
    CK_BZ VARCHAR(50),
    ck_jsf SMALLINT DEFAULT 0,
    ck_lx VARCHAR(20)
);

-- 部门 departments
CREATE TABLE JC_BMINFO (
    ID INTEGER NOT NULL PRIMARY KEY,
    bh VARCHAR(20),
    mc VARCHAR(100)
);

-- 出入类型 reasons of other stock receipts (R) and issues (C)
CREATE TABLE JC_QTCRLX (
    id INTEGER NOT NULL PRIMARY KEY,
    djlb VARCHAR(1),
    crlx VARCHAR(50)
);

-- 币别 currencies
CREATE TABLE JC_BB (
    ID INTEGER NOT NULL PRIMARY KEY,
    BBFH VARCHAR(10),
    BBMC VARCHAR(50),
    hl NUMERIC(18,4) DEFAULT 0
);

-- 基本资料 value lists: units of measure, areas, buyers, material categories, accounts
CREATE TABLE JC_QTLX (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZDLX VARCHAR(20),
    SVALUE VARCHAR(100)
);
CREATE INDEX ix_jc_qtlx_zdlx ON JC_QTLX (ZDLX);
