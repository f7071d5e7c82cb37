-- Sales tables: sales and purchase orders, unit goods prices, price history, discount schemes, prepayments, quotations.

-- 订单 sales and purchase order header (djlx 1 sales, 2 purchase)
CREATE TABLE XS_DD (
    ID INTEGER NOT NULL PRIMARY KEY,
    DWID INTEGER DEFAULT 0,
    DJRQ DATE,
    DJZT SMALLINT DEFAULT 0,
    wcbz VARCHAR(20) DEFAULT '',
    ZDR VARCHAR(10),
    SHR VARCHAR(10),
    BZ VARCHAR(50),
    DJBH VARCHAR(20),
    CKID INTEGER DEFAULT 0,
    djlx INTEGER,
    jhrq DATE,
    bomsh SMALLINT DEFAULT 0,
    khddh VARCHAR(20),
    rkzt SMALLINT DEFAULT 0,
    shzt SMALLINT DEFAULT 0,
    bbfh VARCHAR(10),
    sjdjzt SMALLINT DEFAULT 0,
    xsddid INTEGER DEFAULT 0,
    ztsm VARCHAR(50),
    ddsm VARCHAR(200),
    rksm VARCHAR(200),
    yf NUMERIC(18,2) DEFAULT 0,
    chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_xs_dd_dwid ON XS_DD (DWID);
CREATE INDEX ix_xs_dd_djrq ON XS_DD (DJRQ);
CREATE INDEX ix_xs_dd_djbh ON XS_DD (DJBH);

-- 订单明细 order line (on order lines sub_wpsl is the tax rate, SUB_DDSL the quantity)
CREATE TABLE XS_DDSUB (
    AUTOID @IDENTITY@,
    SUB_FID INTEGER,
    SUB_WPID INTEGER,
    SUB_DDSL NUMERIC(18,4) DEFAULT 0,
    SUB_WPDJ NUMERIC(18,4) DEFAULT 0,
    SUB_DDJE NUMERIC(18,4) DEFAULT 0,
    SUB_FHSL NUMERIC(18,4) DEFAULT 0,
    SUB_THSL NUMERIC(18,4) DEFAULT 0,
    sub_sjfhsl NUMERIC(18,4) DEFAULT 0,
    sub_sjthsl NUMERIC(18,4) DEFAULT 0,
    sub_sjfs NUMERIC(18,4) DEFAULT 0,
    SUB_BZ VARCHAR(50),
    sub_flg INTEGER DEFAULT 0,
    sub_jssl NUMERIC(18,4) DEFAULT 0,
    sub_ddsl1 NUMERIC(18,4) DEFAULT 0,
    sub_scsl NUMERIC(18,4) DEFAULT 0,
    sub_ylscsl NUMERIC(18,4) DEFAULT 0,
    sub_mrp SMALLINT DEFAULT 0,
    sub_bomsh SMALLINT DEFAULT 0,
    sub_ysf SMALLINT DEFAULT 0,
    sub_xflh VARCHAR(20),
    sub_wpsl NUMERIC(9,2) DEFAULT 0,
    sub_wpbhsdj NUMERIC(18,4) DEFAULT 0,
    sub_ph VARCHAR(20),
    sub_dwid INTEGER DEFAULT 0,
    sub_djrq DATE,
    sub_ckid INTEGER DEFAULT 0,
    sub_bbfh VARCHAR(10),
    sub_jhrq DATE,
    sub_bomid INTEGER DEFAULT 0,
    sub_cgddzt VARCHAR(20),
    sub_cgrkzt VARCHAR(20),
    sub_jlbid INTEGER DEFAULT 0,
    sub_xsddid INTEGER DEFAULT 0,
    sub_xsddsubid INTEGER DEFAULT 0,
    sub_cgrksl NUMERIC(18,4) DEFAULT 0,
    sub_cgddsl NUMERIC(18,4) DEFAULT 0,
    sub_sccgxh INTEGER DEFAULT 0,
    sub_djzt SMALLINT DEFAULT 0,
    sub_xh DOUBLE PRECISION DEFAULT 0,
    sub_xh1 DOUBLE PRECISION DEFAULT 0,
    sub_cbj NUMERIC(18,4) DEFAULT 0,
    sub_zkl NUMERIC(9,2) DEFAULT 0,
    sub_zqdj NUMERIC(18,4) DEFAULT 0,
    sub_xz SMALLINT DEFAULT 0
);
CREATE INDEX ix_xs_ddsub_sub_fid ON XS_DDSUB (SUB_FID);
CREATE INDEX ix_xs_ddsub_sub_wpid ON XS_DDSUB (SUB_WPID);
CREATE INDEX ix_xs_ddsub_sub_xsddsubid ON XS_DDSUB (sub_xsddsubid);
CREATE INDEX ix_xs_ddsub_sub_bomid ON XS_DDSUB (sub_bomid);
CREATE INDEX ix_xs_ddsub_sub_djrq ON XS_DDSUB (sub_djrq);

-- 客户商品单价 unit goods price list (customers K, suppliers G), newest row by date in force
CREATE TABLE JC_KHWPZL (
    id INTEGER NOT NULL PRIMARY KEY,
    dwid INTEGER DEFAULT 0,
    wpid INTEGER,
    wpdj NUMERIC(18,4) DEFAULT 0,
    wpsl NUMERIC(9,2) DEFAULT 0,
    wpbhsdj NUMERIC(18,4) DEFAULT 0,
    khlb VARCHAR(1),
    djrq DATE,
    xflh VARCHAR(20),
    bz VARCHAR(40),
    cpzy VARCHAR(500),
    jhdj NUMERIC(18,4) DEFAULT 0,
    zjxsdj NUMERIC(18,4) DEFAULT 0,
    zkl NUMERIC(9,2) DEFAULT 0
);
CREATE INDEX ix_jc_khwpzl_dwid_wpid_djrq ON JC_KHWPZL (dwid, wpid, djrq);
CREATE INDEX ix_jc_khwpzl_wpid ON JC_KHWPZL (wpid);

-- 交易价格表 trade price history, one row per saved order line
CREATE TABLE JC_GKJGB (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJLX INTEGER,
    DWID INTEGER DEFAULT 0,
    DJBH VARCHAR(30),
    DJID INTEGER DEFAULT 0,
    WPID INTEGER,
    WPDJ NUMERIC(18,4) DEFAULT 0,
    WPSL NUMERIC(9,2) DEFAULT 0,
    WPBHSDJ NUMERIC(18,4) DEFAULT 0,
    djrq DATE
);
CREATE INDEX ix_jc_gkjgb_djid ON JC_GKJGB (DJID);
CREATE INDEX ix_jc_gkjgb_dwid_wpid_djrq ON JC_GKJGB (DWID, WPID, djrq);

-- 单位物品 goods a unit supplies, with the agreed price
CREATE TABLE JC_DWWP (
    id INTEGER NOT NULL PRIMARY KEY,
    dwid INTEGER DEFAULT 0,
    wpid INTEGER,
    wpdj NUMERIC(18,4) DEFAULT 0,
    zjdj NUMERIC(18,4) DEFAULT 0,
    djrq DATE
);
CREATE INDEX ix_jc_dwwp_dwid ON JC_DWWP (dwid);

-- 销售金额折扣率 discount bands by sales amount
CREATE TABLE JC_JEZKL (
    ID INTEGER NOT NULL PRIMARY KEY,
    ksje NUMERIC(18,4) DEFAULT 0,
    jsje NUMERIC(18,4) DEFAULT 0,
    zkl NUMERIC(9,2) DEFAULT 0
);

-- 预存折扣率 discount bands by prepaid amount
CREATE TABLE JC_YCZKL (
    ID INTEGER NOT NULL PRIMARY KEY,
    yck1 NUMERIC(18,4) DEFAULT 0,
    yck2 NUMERIC(18,4) DEFAULT 0,
    zkl NUMERIC(9,2) DEFAULT 0
);

-- 预存款 customer prepayments (at most one in use per customer)
CREATE TABLE JC_YCXX (
    autoid @IDENTITY@,
    khid INTEGER,
    djrq DATE,
    ycje NUMERIC(18,4) DEFAULT 0,
    zt SMALLINT DEFAULT 0,
    skdid INTEGER DEFAULT 0,
    kkje NUMERIC(18,4) DEFAULT 0
);
CREATE INDEX ix_jc_ycxx_khid ON JC_YCXX (khid);
CREATE INDEX ix_jc_ycxx_skdid ON JC_YCXX (skdid);

-- 报价单 quotation header
CREATE TABLE pjd (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJLX INTEGER,
    DWID INTEGER DEFAULT 0,
    DJRQ DATE,
    sh SMALLINT DEFAULT 0,
    djbh VARCHAR(30),
    bz VARCHAR(200)
);

-- 报价单明细 quotation line
CREATE TABLE pjdsub (
    autoid @IDENTITY@,
    sub_id INTEGER,
    sub_wpid INTEGER,
    sub_wpsl NUMERIC(18,4) DEFAULT 0,
    sub_wpdj NUMERIC(18,4) DEFAULT 0,
    sub_wpje NUMERIC(18,4) DEFAULT 0,
    sub_bz VARCHAR(200)
);
CREATE INDEX ix_pjdsub_sub_id ON pjdsub (sub_id);

-- 报价单组件 component line of a quotation line
CREATE TABLE pjdsub2 (
    autoid @IDENTITY@,
    sub_fid INTEGER,
    sub_zid INTEGER,
    sub_wpid INTEGER,
    sub_wpdj NUMERIC(18,4) DEFAULT 0,
    sub_wpsl NUMERIC(18,4) DEFAULT 0,
    sub_wpje NUMERIC(18,4) DEFAULT 0
);
CREATE INDEX ix_pjdsub2_sub_zid ON pjdsub2 (sub_zid);
CREATE INDEX ix_pjdsub2_sub_fid ON pjdsub2 (sub_fid);
