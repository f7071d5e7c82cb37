-- Application core tables: parameters, number series, operators and rights, grid settings, field dictionary, order templates, print buffer, version register.

-- 程序版本 newest published version per executable (read by the start-up version check)
CREATE TABLE his_file (
    autoid @IDENTITY@,
    fname VARCHAR(100),
    fver VARCHAR(30)
);

-- 账套登记 register of account sets archived by the year-end run
CREATE TABLE KMCWZT (
    autoid @IDENTITY@,
    dbname VARCHAR(100),
    fullname VARCHAR(100)
);

-- 系统参数 company-wide system parameters, one row per parameter number
CREATE TABLE SYS_XTCS (
    ID INTEGER NOT NULL PRIMARY KEY,
    NAME1 VARCHAR(10),
    SM1 VARCHAR(40),
    value1 SMALLINT DEFAULT 0,
    defvalue VARCHAR(50),
    zt INTEGER DEFAULT 0
);

-- 单据编号计数器 document number counters, one row per series (series key in lower case);
-- js_hm holds the last date and sequence as digits, text so that a busy day can widen past 999
CREATE TABLE xt_js (
    js_tb VARCHAR(20) NOT NULL PRIMARY KEY,
    js_zy VARCHAR(20),
    js_hm VARCHAR(30)
);

-- 业务员 operators; kh_ps holds a salted password hash, empty when no password is set
CREATE TABLE kh_yhyinfo (
    autoid @IDENTITY@,
    kh_no VARCHAR(2),
    kh_xm VARCHAR(10),
    kh_lxdw VARCHAR(20),
    kh_qy VARCHAR(10),
    kh_ps VARCHAR(255),
    kh_isczy SMALLINT DEFAULT 0,
    kh_isgly SMALLINT DEFAULT 0,
    kh_iscx SMALLINT DEFAULT 0,
    kh_qx VARCHAR(10),
    kh_jbxx SMALLINT DEFAULT 0
);

-- 权限目录 catalogue of rights that can be granted to operators
CREATE TABLE sys_qxb (
    autoid @IDENTITY@,
    mkmc VARCHAR(50),
    qxmc VARCHAR(50),
    zymc VARCHAR(50)
);

CREATE UNIQUE INDEX ix_sys_qxb_qxmc ON sys_qxb (qxmc);

-- 操作员权限 rights granted per operator
CREATE TABLE SYS_CZYQXB (
    autoid @IDENTITY@,
    ryid INTEGER,
    mk VARCHAR(50),
    qxmc VARCHAR(50),
    zymc VARCHAR(50),
    qxzt SMALLINT DEFAULT 0
);

CREATE INDEX ix_sys_czyqxb_ryid ON SYS_CZYQXB (ryid);

-- 基本信息授权 warehouses, goods categories and units granted to a restricted operator
CREATE TABLE SYS_JBXXSQ (
    ID INTEGER NOT NULL PRIMARY KEY,
    RYID INTEGER,
    LX VARCHAR(10),
    KZBH VARCHAR(20),
    KZMC VARCHAR(100),
    kzmm VARCHAR(50),
    kzid INTEGER
);

CREATE INDEX ix_sys_jbxxsq_ryid_lx ON SYS_JBXXSQ (RYID, LX);

-- 字段设置 grid column settings per operator and screen
CREATE TABLE JC_FIELDSMC (
    autoid @IDENTITY@,
    czy VARCHAR(20),
    fname VARCHAR(50),
    BEN VARCHAR(50),
    BCH VARCHAR(50),
    cd INTEGER DEFAULT 0,
    chk SMALLINT DEFAULT 0,
    xh INTEGER DEFAULT 0,
    gd INTEGER DEFAULT 0
);

CREATE INDEX ix_jc_fieldsmc_czy_fname ON JC_FIELDSMC (czy, fname);

-- 表单目录 screens that offer custom field settings
CREATE TABLE SYS_BDINFO (
    autoid @IDENTITY@,
    BDBH VARCHAR(50),
    BDMC VARCHAR(50),
    xh INTEGER DEFAULT 0
);

-- 字段字典 display names of table fields for the find dialogs
CREATE TABLE xt_tablefields (
    autoid @IDENTITY@,
    tbname VARCHAR(50),
    tbfields VARCHAR(50),
    fieldstype VARCHAR(20),
    zyfields VARCHAR(50)
);

CREATE INDEX ix_xt_tablefields_tbname ON xt_tablefields (tbname);

-- 单据索引 document index kept by the database; the data repair empties it
CREATE TABLE dj (
    autoid @IDENTITY@
);

-- 调用模板 order templates per customer
CREATE TABLE JC_CP (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJRQ DATE,
    BZ VARCHAR(50),
    ZDY VARCHAR(20),
    dwid INTEGER
);

-- 调用模板明细 order template lines
CREATE TABLE JC_CPSUB (
    ID INTEGER NOT NULL PRIMARY KEY,
    FID INTEGER,
    WPID INTEGER,
    SL NUMERIC(18,4) DEFAULT 0,
    DJ NUMERIC(18,4) DEFAULT 0,
    BZ VARCHAR(100)
);

CREATE INDEX ix_jc_cpsub_fid ON JC_CPSUB (FID);

-- 销售单打印缓冲 sales slip print buffer, two goods lines side by side (structure only)
CREATE TABLE tmp_dyxsd (
    autoid @IDENTITY@,
    id INTEGER,
    wpno VARCHAR(20),
    wpmc VARCHAR(50),
    wpsl NUMERIC(18,4) DEFAULT 0,
    wpdj NUMERIC(18,4) DEFAULT 0,
    wpje NUMERIC(18,2) DEFAULT 0,
    wpjldw VARCHAR(20),
    wpno1 VARCHAR(20),
    wpmc1 VARCHAR(50),
    wpsl1 NUMERIC(18,2) DEFAULT 0,
    wpdj1 NUMERIC(18,4) DEFAULT 0,
    wpje1 NUMERIC(18,2) DEFAULT 0,
    wpjldw1 VARCHAR(20)
);
