-- Purchasing tables: purchase requirements, purchase plans, supplier splits of bill-of-materials requirements.

-- 采购汇总明细 purchase requirement rows of one sales-order summary run
CREATE TABLE cg_cgjlmxb (
  id INTEGER NOT NULL PRIMARY KEY,
  hzxh INTEGER,
  wpid INTEGER,
  xssl NUMERIC(18,4) DEFAULT 0,
  yjcgsl NUMERIC(18,4) DEFAULT 0,
  kcsl NUMERIC(18,4) DEFAULT 0,
  djrq DATE,
  jhrq DATE,
  dwid INTEGER,
  cgddid INTEGER,
  cgdsubid INTEGER,
  chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_cg_cgjlmxb_hzxh ON cg_cgjlmxb (hzxh);
CREATE INDEX ix_cg_cgjlmxb_jhrq ON cg_cgjlmxb (jhrq);

-- 采购计划 purchase plan header, one per delivery date
CREATE TABLE cg_cgjlm (
  ID INTEGER NOT NULL PRIMARY KEY,
  djrq DATE,
  czy VARCHAR(20),
  zt VARCHAR(10)
);
CREATE INDEX ix_cg_cgjlm_djrq ON cg_cgjlm (djrq);

-- 采购计划明细 purchase plan lines
CREATE TABLE cg_cgjl (
  ID INTEGER NOT NULL PRIMARY KEY,
  fid INTEGER,
  gysid INTEGER,
  wpid INTEGER,
  djrq DATE,
  sl NUMERIC(18,4) DEFAULT 0,
  dj NUMERIC(18,4) DEFAULT 0,
  je NUMERIC(18,2) DEFAULT 0,
  bz VARCHAR(200),
  cgddid INTEGER,
  wplb VARCHAR(50)
);
CREATE INDEX ix_cg_cgjl_fid ON cg_cgjl (fid);
CREATE INDEX ix_cg_cgjl_djrq ON cg_cgjl (djrq);

-- 物料采购分单 supplier split of a bill-of-materials requirement row
CREATE TABLE bom_cgjlb (
  ID INTEGER NOT NULL PRIMARY KEY,
  bomid INTEGER,
  DWID INTEGER,
  WPID INTEGER,
  WPSL NUMERIC(18,4) DEFAULT 0,
  DJRQ DATE,
  wpdj NUMERIC(18,4) DEFAULT 0,
  sl NUMERIC(18,4) DEFAULT 0,
  bhsj NUMERIC(18,4) DEFAULT 0,
  jhrq DATE,
  cgddh VARCHAR(20),
  cgdid INTEGER,
  xflh VARCHAR(20),
  bz VARCHAR(200),
  chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_bom_cgjlb_bomid ON bom_cgjlb (bomid);
