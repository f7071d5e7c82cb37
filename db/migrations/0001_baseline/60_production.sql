-- Production and planning tables: bills of materials, requirements run, production orders, requisitions, completion receipts, fixed costs.

-- 物料清单 product bill of materials: one code tree per product
CREATE TABLE BOM (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZWPID INTEGER,
    SUBWPID INTEGER,
    BCBM VARCHAR(25),
    SJBM VARCHAR(25),
    JSBZ VARCHAR(1) DEFAULT '',
    djsl NUMERIC(18,4) DEFAULT 0,
    ybm VARCHAR(25)
);
-- Node codes are unique inside one product's tree; the parent flag is kept by code.
CREATE UNIQUE INDEX ix_bom_zwpid_bcbm ON BOM (ZWPID, BCBM);
CREATE INDEX ix_bom_subwpid ON BOM (SUBWPID);

-- 订单物料清单 order copy of a bill of materials per sales order and product
CREATE TABLE CBOM (
    ID @IDENTITY@,
    DDID INTEGER,
    ZWPID INTEGER,
    SUBWPID INTEGER,
    BCBM VARCHAR(25),
    SJBM VARCHAR(25),
    JSBZ VARCHAR(1) DEFAULT '',
    DJSL NUMERIC(18,4) DEFAULT 0,
    YBM VARCHAR(25),
    sx VARCHAR(10),
    ph VARCHAR(20)
);
CREATE UNIQUE INDEX ix_cbom_ddid_zwpid_bcbm ON CBOM (DDID, ZWPID, BCBM);
CREATE INDEX ix_cbom_zwpid ON CBOM (ZWPID);

-- 物料需求 exploded requirement rows of a sales order line
CREATE TABLE XSDDBOM (
    ID INTEGER NOT NULL PRIMARY KEY,
    ZWPID INTEGER,
    SUBWPID INTEGER,
    BCBM VARCHAR(25),
    SJBM VARCHAR(25),
    JSBZ VARCHAR(1) DEFAULT '',
    djsl NUMERIC(18,4) DEFAULT 0,
    ddid INTEGER,
    ddxmid INTEGER,
    xqsl NUMERIC(18,4) DEFAULT 0,
    cksl NUMERIC(18,4) DEFAULT 0,
    qlsl NUMERIC(18,4) DEFAULT 0,
    djzt INTEGER DEFAULT 0,
    sx VARCHAR(10),
    ph VARCHAR(20),
    cgddsl NUMERIC(18,4) DEFAULT 0,
    cgrksl NUMERIC(18,4) DEFAULT 0,
    xsjhrq DATE,
    cgjhrq DATE,
    xsdjbh VARCHAR(30),
    dwid INTEGER,
    gysid INTEGER,
    chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_xsddbom_ddxmid ON XSDDBOM (ddxmid);
CREATE INDEX ix_xsddbom_ddid ON XSDDBOM (ddid);
CREATE INDEX ix_xsddbom_subwpid_ph ON XSDDBOM (SUBWPID, ph);
CREATE INDEX ix_xsddbom_zwpid ON XSDDBOM (ZWPID);

-- 物料需求报表 planning result per goods and batch
CREATE TABLE JC_MRPBB (
    AUTOID @IDENTITY@,
    WPID INTEGER,
    ph VARCHAR(20),
    WPSX VARCHAR(10),
    MXQL NUMERIC(18,4) DEFAULT 0,
    JXQL NUMERIC(18,4) DEFAULT 0,
    CGSL NUMERIC(18,4) DEFAULT 0,
    SCSL NUMERIC(18,4) DEFAULT 0,
    WHJGSL NUMERIC(18,4) DEFAULT 0,
    CL NUMERIC(18,4) DEFAULT 0,
    chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_jc_mrpbb_wpid_ph ON JC_MRPBB (WPID, ph);

-- 采购分配 allocation of purchase order lines to requirement rows
CREATE TABLE MRP_CGFPB (
    autoid @IDENTITY@,
    bmid INTEGER,
    cgdid INTEGER,
    wpid INTEGER,
    cgdsubid INTEGER,
    cgsl NUMERIC(18,4) DEFAULT 0,
    rksl NUMERIC(18,4) DEFAULT 0
);
CREATE INDEX ix_mrp_cgfpb_bmid ON MRP_CGFPB (bmid);
CREATE INDEX ix_mrp_cgfpb_cgdsubid ON MRP_CGFPB (cgdsubid);

-- 生产指令单 production order header
CREATE TABLE SC_SCZLD (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJBH VARCHAR(20),
    WPID INTEGER,
    jlsl NUMERIC(18,4) DEFAULT 0,
    wgsl NUMERIC(18,4) DEFAULT 0,
    lysl NUMERIC(18,4) DEFAULT 0,
    djrq DATE,
    zdy VARCHAR(20),
    shy VARCHAR(20),
    djzt VARCHAR(10),
    djlx INTEGER DEFAULT 0,
    ph VARCHAR(20),
    mrpf SMALLINT DEFAULT 0
);
CREATE INDEX ix_sc_sczld_wpid_ph ON SC_SCZLD (WPID, ph);
CREATE INDEX ix_sc_sczld_djrq ON SC_SCZLD (djrq);

-- 生产指令单明细 production order lines
CREATE TABLE SC_SCZLDSUB (
    ID INTEGER NOT NULL PRIMARY KEY,
    sub_fid INTEGER,
    sub_wpid INTEGER,
    sub_djsl NUMERIC(18,4) DEFAULT 0,
    sub_scsl NUMERIC(18,4) DEFAULT 0,
    sub_lysl NUMERIC(18,4) DEFAULT 0,
    sub_wgsl NUMERIC(18,4) DEFAULT 0,
    sub_mrpf SMALLINT DEFAULT 0,
    sub_djlx INTEGER DEFAULT 0
);
CREATE INDEX ix_sc_sczldsub_sub_fid ON SC_SCZLDSUB (sub_fid);

-- 限额领料单 quota requisition header
CREATE TABLE SC_YELLD (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJBH VARCHAR(30),
    ZDRQ DATE,
    DJZT VARCHAR(10),
    SCZLDBH VARCHAR(20),
    ZLDID INTEGER,
    WPID INTEGER,
    LYSL NUMERIC(18,4) DEFAULT 0,
    CKID INTEGER,
    BMBH VARCHAR(20),
    ZDY VARCHAR(20),
    SHY VARCHAR(20),
    SHRQ DATE
);
CREATE INDEX ix_sc_yelld_zldid ON SC_YELLD (ZLDID);

-- 限额领料单明细 quota requisition lines
CREATE TABLE SC_YELLDSUB (
    AUTOID @IDENTITY@,
    SUB_FID INTEGER,
    SUB_WPID INTEGER,
    SUB_ZLDID INTEGER,
    SUB_ZLDSUBID INTEGER,
    SUB_BMBH VARCHAR(20),
    SUB_DJYL NUMERIC(18,4) DEFAULT 0,
    SUB_LYSL NUMERIC(18,4) DEFAULT 0,
    SUB_ZSL NUMERIC(18,4) DEFAULT 0,
    SUB_CKID INTEGER,
    SUB_DJZT VARCHAR(10),
    SUB_DJRQ DATE,
    SUB_SHRQ DATE,
    SUB_ZDY VARCHAR(20),
    SUB_SHY VARCHAR(20),
    SUB_ZLDBH VARCHAR(20),
    SUB_DJBH VARCHAR(30)
);
CREATE INDEX ix_sc_yelldsub_sub_fid ON SC_YELLDSUB (SUB_FID);
CREATE INDEX ix_sc_yelldsub_sub_zldsubid ON SC_YELLDSUB (SUB_ZLDSUBID);

-- 完工入库单 completion receipt header
CREATE TABLE SC_WGRKD (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJBH VARCHAR(30),
    WPID INTEGER,
    ZLDID INTEGER,
    ZLDBH VARCHAR(20),
    HGPSL NUMERIC(18,4) DEFAULT 0,
    BHGPSL NUMERIC(18,4) DEFAULT 0,
    ZDY VARCHAR(20),
    ZDRQ DATE,
    SHY VARCHAR(20),
    SHRQ DATE,
    DJZT VARCHAR(10)
);
CREATE INDEX ix_sc_wgrkd_zldid ON SC_WGRKD (ZLDID);

-- 完工入库单明细 completion receipt lines
CREATE TABLE SC_WGRKDSUB (
    AUTOID @IDENTITY@,
    SUB_FID INTEGER,
    SUB_WPID INTEGER,
    SUB_DJYL NUMERIC(18,4) DEFAULT 0,
    SUB_RKSL NUMERIC(18,4) DEFAULT 0,
    SUB_ZYL NUMERIC(18,4) DEFAULT 0,
    SUB_BZ VARCHAR(200),
    SUB_ZLDID INTEGER,
    SUB_ZLDSUBID INTEGER
);
CREATE INDEX ix_sc_wgrkdsub_sub_fid ON SC_WGRKDSUB (SUB_FID);

-- 物品成本价 fixed cost prices per goods and execution date
CREATE TABLE CB_CBINFO (
    AUTOID @IDENTITY@,
    WPID INTEGER,
    CBJ NUMERIC(18,4) DEFAULT 0,
    DJRQ DATE,
    zxrq DATE,
    ZT SMALLINT DEFAULT 0,
    ZDY VARCHAR(20),
    SHY VARCHAR(20),
    SHRQ DATE
);
CREATE INDEX ix_cb_cbinfo_wpid_zxrq ON CB_CBINFO (WPID, zxrq);

-- 计划单打印 print buffer of the production plan, cleared at every print
CREATE TABLE temp_jhdpri (
    autoid @IDENTITY@,
    cp1 VARCHAR(30),
    sl1 NUMERIC(18,4) DEFAULT 0,
    cpmc VARCHAR(20),
    x1 VARCHAR(40),
    x2 VARCHAR(40),
    x3 VARCHAR(40),
    x4 VARCHAR(40),
    x5 VARCHAR(40),
    x6 VARCHAR(40),
    x7 VARCHAR(40),
    x8 VARCHAR(40),
    x9 VARCHAR(40),
    x10 VARCHAR(40)
);
