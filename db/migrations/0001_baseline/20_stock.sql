-- Stock tables: goods, stock documents and lines, planned stock, stock limits, stocktakes, day-end closings.

-- 物品资料 goods and goods categories (one code tree, five digits per level)
CREATE TABLE JC_WPINFO (
    ID INTEGER NOT NULL PRIMARY KEY,
    WP_NO VARCHAR(20),
    WP_MC VARCHAR(40),
    WP_XH VARCHAR(30),
    WP_GG VARCHAR(30),
    WP_JLDW VARCHAR(10),
    WP_CCBM VARCHAR(25),
    WP_SJBM VARCHAR(25),
    WP_CS INTEGER DEFAULT 0,
    WP_XJCS INTEGER DEFAULT 0,
    WP_LSJG NUMERIC(18,4) DEFAULT 0,
    WP_TYF SMALLINT DEFAULT 0,
    WP_SFXJ VARCHAR(1) DEFAULT '',
    WP_CBJG NUMERIC(18,4) DEFAULT 0,
    WP_RGFY NUMERIC(18,4) DEFAULT 0,
    WP_BZ VARCHAR(200),
    WP_ISCPF SMALLINT DEFAULT 0,
    wp_fdbl NUMERIC(9,2) DEFAULT 0,
    wp_cpbz VARCHAR(20),
    wp_cgdj NUMERIC(18,4) DEFAULT 0,
    wp_dwid INTEGER DEFAULT 0,
    wp_ckid INTEGER DEFAULT 0,
    wp_xx1 NUMERIC(18,4) DEFAULT 0,
    wp_xx2 NUMERIC(18,4) DEFAULT 0,
    wp_chk SMALLINT DEFAULT 0,
    wp_sx VARCHAR(10),
    wp_hwh VARCHAR(40),
    wp_cpzy VARCHAR(500),
    wp_lx VARCHAR(30),
    wp_zzjlb SMALLINT DEFAULT 0,
    wp_cbhx VARCHAR(20),
    wp_cgzq INTEGER DEFAULT 0,
    wp_qy VARCHAR(50),
    wp_cgy VARCHAR(50),
    wp_zjm VARCHAR(20),
    wp_wllb VARCHAR(30),
    wp_tm VARCHAR(30),
    wp_sl NUMERIC(18,4) DEFAULT 0,
    WP_WBM VARCHAR(40)
);
CREATE INDEX ix_jc_wpinfo_wp_sjbm ON JC_WPINFO (WP_SJBM);
CREATE INDEX ix_jc_wpinfo_wp_ccbm ON JC_WPINFO (WP_CCBM);
CREATE INDEX ix_jc_wpinfo_wp_no ON JC_WPINFO (WP_NO);

-- 产品组成 components of a composed product
CREATE TABLE JC_WPZC (
    ID INTEGER NOT NULL PRIMARY KEY,
    wpzid INTEGER,
    wpsubid INTEGER,
    wpbz VARCHAR(50),
    wpsl NUMERIC(18,4) DEFAULT 0
);
CREATE INDEX ix_jc_wpzc_wpzid ON JC_WPZC (wpzid);
CREATE INDEX ix_jc_wpzc_wpsubid ON JC_WPZC (wpsubid);

-- 出入库单 stock document header (every stock-moving document type)
CREATE TABLE dbjl (
    ID INTEGER NOT NULL PRIMARY KEY,
    DJLX INTEGER,
    DWID INTEGER DEFAULT 0,
    DJRQ DATE,
    sh SMALLINT DEFAULT 0,
    djbh VARCHAR(20),
    bz VARCHAR(50),
    ckid INTEGER DEFAULT 0,
    zkid INTEGER DEFAULT 0,
    sfje NUMERIC(18,4) DEFAULT 0,
    yhje NUMERIC(18,4) DEFAULT 0,
    zdr VARCHAR(20),
    djmc VARCHAR(20),
    shzt SMALLINT DEFAULT 0,
    fjsm VARCHAR(30),
    wpid INTEGER DEFAULT 0,
    lysl NUMERIC(18,4) DEFAULT 0,
    ddid INTEGER DEFAULT 0,
    ddsubid INTEGER DEFAULT 0,
    jsje NUMERIC(18,4) DEFAULT 0,
    yfkxf SMALLINT DEFAULT 0,
    ycxfid INTEGER DEFAULT 0,
    yczkl NUMERIC(9,2) DEFAULT 0,
    zhje NUMERIC(18,4) DEFAULT 0,
    xszkl NUMERIC(9,2) DEFAULT 0,
    crlx INTEGER DEFAULT 0,
    wgrksl NUMERIC(18,4) DEFAULT 0,
    wcrq DATE,
    llr VARCHAR(20),
    shrq DATE,
    bmid INTEGER DEFAULT 0,
    jsr VARCHAR(20),
    mrpf SMALLINT DEFAULT 0,
    khddh VARCHAR(20),
    bbfh VARCHAR(10),
    cgjlid INTEGER DEFAULT 0,
    yf NUMERIC(18,2) DEFAULT 0,
    jzzt SMALLINT DEFAULT 0,
    chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_dbjl_djbh ON dbjl (djbh);
CREATE INDEX ix_dbjl_djlx ON dbjl (DJLX);
CREATE INDEX ix_dbjl_djrq ON dbjl (DJRQ);
CREATE INDEX ix_dbjl_dwid ON dbjl (DWID);

-- 出入库单明细 stock document line (stock and cost are sums over audited lines)
CREATE TABLE dbjlsub (
    autoid @IDENTITY@,
    sub_id INTEGER,
    sub_wpid INTEGER,
    sub_wpsl NUMERIC(18,4) DEFAULT 0,
    sub_wpdj NUMERIC(18,4) DEFAULT 0,
    sub_wpje NUMERIC(18,4) DEFAULT 0,
    sub_bz VARCHAR(50),
    sub_cbj NUMERIC(18,4) DEFAULT 0,
    sub_fg INTEGER DEFAULT 0,
    sub_dfb NUMERIC(9,2) DEFAULT 0,
    sub_ckdj NUMERIC(18,4) DEFAULT 0,
    sub_js NUMERIC(18,4) DEFAULT 0,
    sub_ddid INTEGER DEFAULT 0,
    sub_ddsubid INTEGER DEFAULT 0,
    sub_ddbh VARCHAR(20),
    sub_bomid INTEGER DEFAULT 0,
    sub_ckid INTEGER DEFAULT 0,
    sub_djsl NUMERIC(18,4) DEFAULT 0,
    sub_sl NUMERIC(9,2) DEFAULT 0,
    sub_bhsdj NUMERIC(18,4) DEFAULT 0,
    sub_kpsl NUMERIC(18,4) DEFAULT 0,
    sub_kpje NUMERIC(18,4) DEFAULT 0,
    sub_dyautoid INTEGER DEFAULT 0,
    sub_ph VARCHAR(20),
    sub_thsl NUMERIC(18,4) DEFAULT 0,
    sub_djrq DATE,
    sub_djlx INTEGER,
    sub_dwid INTEGER DEFAULT 0,
    sub_sh SMALLINT DEFAULT 0,
    sub_shrq DATE,
    sub_xflh VARCHAR(20),
    sub_mrpf SMALLINT DEFAULT 0,
    sub_djbh VARCHAR(20),
    sub_xh INTEGER DEFAULT 0,
    sub_bbfh VARCHAR(10),
    sub_blxh BIGINT,
    sub_xsddsubid INTEGER DEFAULT 0,
    sub_xh1 DOUBLE PRECISION DEFAULT 0,
    sub_xh11 DOUBLE PRECISION DEFAULT 0,
    sub_se NUMERIC(18,4) DEFAULT 0,
    sub_yf NUMERIC(18,4) DEFAULT 0,
    sub_zkl NUMERIC(9,2) DEFAULT 0,
    sub_zqdj NUMERIC(18,4) DEFAULT 0,
    sub_x2 NUMERIC(18,4) DEFAULT 0,
    sub_chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_dbjlsub_sub_id ON dbjlsub (sub_id);
CREATE INDEX ix_dbjlsub_sub_wpid_sub_sh_sub_blxh ON dbjlsub (sub_wpid, sub_sh, sub_blxh);
CREATE INDEX ix_dbjlsub_sub_wpid_sub_ckid_sub_sh_sub_blxh ON dbjlsub (sub_wpid, sub_ckid, sub_sh, sub_blxh);
CREATE INDEX ix_dbjlsub_sub_ckid ON dbjlsub (sub_ckid);
CREATE INDEX ix_dbjlsub_sub_sh_sub_blxh ON dbjlsub (sub_sh, sub_blxh);
CREATE INDEX ix_dbjlsub_sub_djrq_sub_fg_sub_blxh ON dbjlsub (sub_djrq, sub_fg, sub_blxh);
CREATE INDEX ix_dbjlsub_sub_ddsubid ON dbjlsub (sub_ddsubid);

-- 虚拟库存 planned stock movements (planned receipts and issues per source line)
CREATE TABLE JC_XNKCS (
    autoid @IDENTITY@,
    djid INTEGER DEFAULT 0,
    djbh VARCHAR(30),
    wpid INTEGER,
    ckid INTEGER DEFAULT 0,
    xnck NUMERIC(18,4) DEFAULT 0,
    xnrk NUMERIC(18,4) DEFAULT 0,
    djlx VARCHAR(20),
    djrq DATE,
    subid INTEGER DEFAULT 0,
    zy VARCHAR(200),
    ph VARCHAR(20),
    lxid INTEGER DEFAULT 0,
    ddid INTEGER DEFAULT 0,
    hxzt INTEGER DEFAULT 0,
    hxdlx INTEGER DEFAULT 0,
    ismrp SMALLINT DEFAULT 0
);
CREATE INDEX ix_jc_xnkcs_wpid_ph ON JC_XNKCS (wpid, ph);
CREATE INDEX ix_jc_xnkcs_djid_djlx ON JC_XNKCS (djid, djlx);
CREATE INDEX ix_jc_xnkcs_subid ON JC_XNKCS (subid);
CREATE INDEX ix_jc_xnkcs_ddid ON JC_XNKCS (ddid);

-- 库存上下限 stock limits per warehouse and goods
CREATE TABLE JC_KCSX (
    AUTOID @IDENTITY@,
    WPID INTEGER,
    CKID INTEGER DEFAULT 0,
    XX1 NUMERIC(18,4) DEFAULT 0,
    XX2 NUMERIC(18,4) DEFAULT 0
);
CREATE INDEX ix_jc_kcsx_wpid_ckid ON JC_KCSX (WPID, CKID);
CREATE INDEX ix_jc_kcsx_ckid ON JC_KCSX (CKID);

-- 盘点档案 stocktake rows per date, warehouse and goods
CREATE TABLE CK_PDDA (
    autoid @IDENTITY@,
    ckid INTEGER,
    wpid INTEGER,
    kcsl NUMERIC(18,4) DEFAULT 0,
    pdsl NUMERIC(18,4) DEFAULT 0,
    cl NUMERIC(18,4) DEFAULT 0,
    djrq DATE,
    bz VARCHAR(20)
);
CREATE INDEX ix_ck_pdda_djrq_ckid ON CK_PDDA (djrq, ckid);
CREATE INDEX ix_ck_pdda_ckid_wpid ON CK_PDDA (ckid, wpid);

-- 日结 day-end closings, one row per closed date
CREATE TABLE JZ_RJZ (
    ID INTEGER NOT NULL PRIMARY KEY,
    yf INTEGER,
    mf INTEGER,
    djrq DATE,
    djzt VARCHAR(10),
    zdy VARCHAR(100)
);
CREATE INDEX ix_jz_rjz_djrq ON JZ_RJZ (djrq);
