-- Account tables: unit and account ledgers, sales and purchase journals, receipts and payments, accounts, transfers, invoices.

-- 往来账 unit ledger, one entry per posted document and unit
CREATE TABLE ZW_ZWJL (
  AUTOID @IDENTITY@,
  DJRQ DATE,
  DWID INTEGER,
  ZJJE NUMERIC(18,4) DEFAULT 0,
  JSJE NUMERIC(18,4) DEFAULT 0,
  ZY VARCHAR(100),
  DJBH VARCHAR(20),
  DJLX INTEGER,
  DJID INTEGER,
  xh INTEGER
);
CREATE INDEX ix_zw_zwjl_dwid_djrq ON ZW_ZWJL (DWID, DJRQ);
CREATE INDEX ix_zw_zwjl_djid_djlx ON ZW_ZWJL (DJID, DJLX);

-- 发票往来账 invoice-based unit ledger
CREATE TABLE ZW_ZWJLF (
  AUTOID @IDENTITY@,
  DJRQ DATE,
  DWID INTEGER,
  ZJJE NUMERIC(18,4) DEFAULT 0,
  JSJE NUMERIC(18,4) DEFAULT 0,
  ZY VARCHAR(100),
  DJBH VARCHAR(20),
  DJLX INTEGER,
  DJID INTEGER
);
CREATE INDEX ix_zw_zwjlf_dwid_djrq ON ZW_ZWJLF (DWID, DJRQ);
CREATE INDEX ix_zw_zwjlf_djid_djlx ON ZW_ZWJLF (DJID, DJLX);

-- 账户流水 bank and cash account journal
CREATE TABLE ZW_ZKJL (
  autoid @IDENTITY@,
  zkid INTEGER,
  djrq DATE,
  zjje NUMERIC(18,4) DEFAULT 0,
  jsje NUMERIC(18,4) DEFAULT 0,
  zy VARCHAR(100),
  djlx INTEGER,
  djid INTEGER,
  djbh VARCHAR(30),
  xh BIGINT
);
CREATE INDEX ix_zw_zkjl_zkid_djrq ON ZW_ZKJL (zkid, djrq);
CREATE INDEX ix_zw_zkjl_djid_djlx ON ZW_ZKJL (djid, djlx);
CREATE INDEX ix_zw_zkjl_djrq ON ZW_ZKJL (djrq);

-- 销售进出账 sales journal: deliveries, returns, receipts, invoiced amounts per goods
CREATE TABLE CW_JCJL (
  ID INTEGER NOT NULL PRIMARY KEY,
  djrq DATE,
  zysm VARCHAR(200),
  wpid INTEGER,
  fhsl NUMERIC(18,4) DEFAULT 0,
  fhje NUMERIC(18,4) DEFAULT 0,
  thsl NUMERIC(18,4) DEFAULT 0,
  thje NUMERIC(18,4) DEFAULT 0,
  skje NUMERIC(18,4) DEFAULT 0,
  wskje NUMERIC(18,4) DEFAULT 0,
  kpje NUMERIC(18,4) DEFAULT 0,
  wkpje NUMERIC(18,4) DEFAULT 0,
  yhje NUMERIC(18,4) DEFAULT 0,
  fid INTEGER,
  djlx INTEGER,
  dwid INTEGER,
  lsh BIGINT,
  djlb INTEGER
);
CREATE INDEX ix_cw_jcjl_dwid_djrq ON CW_JCJL (dwid, djrq);
CREATE INDEX ix_cw_jcjl_fid_djlx ON CW_JCJL (fid, djlx);
CREATE INDEX ix_cw_jcjl_djrq ON CW_JCJL (djrq);

-- 采购进出账 purchase journal: receipts, returns, payments, invoiced amounts per goods
CREATE TABLE CW_JCJL1 (
  ID INTEGER NOT NULL PRIMARY KEY,
  DJRQ DATE,
  ZYSM VARCHAR(200),
  WPID INTEGER,
  cgrksl NUMERIC(18,4) DEFAULT 0,
  cgrkje NUMERIC(18,4) DEFAULT 0,
  cgthsl NUMERIC(18,4) DEFAULT 0,
  cgthje NUMERIC(18,4) DEFAULT 0,
  fkje NUMERIC(18,4) DEFAULT 0,
  wfkje NUMERIC(18,4) DEFAULT 0,
  kpje NUMERIC(18,4) DEFAULT 0,
  wkpje NUMERIC(18,4) DEFAULT 0,
  yhje NUMERIC(18,4) DEFAULT 0,
  fid INTEGER,
  djlx INTEGER,
  dwid INTEGER,
  lsh BIGINT
);
CREATE INDEX ix_cw_jcjl1_dwid_djrq ON CW_JCJL1 (dwid, DJRQ);
CREATE INDEX ix_cw_jcjl1_fid_djlx ON CW_JCJL1 (fid, djlx);
CREATE INDEX ix_cw_jcjl1_djrq ON CW_JCJL1 (DJRQ);

-- 收付款单 receipt and payment header
CREATE TABLE sfd (
  ID INTEGER NOT NULL PRIMARY KEY,
  DJLX INTEGER,
  DJBH VARCHAR(30),
  DWID INTEGER,
  DJRQ DATE,
  SH SMALLINT DEFAULT 0,
  BZ VARCHAR(100),
  zdr VARCHAR(20),
  fklx VARCHAR(20),
  yckf SMALLINT DEFAULT 0,
  yhje NUMERIC(18,4) DEFAULT 0,
  chk SMALLINT DEFAULT 0
);
CREATE INDEX ix_sfd_dwid ON sfd (DWID);

-- 收付款明细 receipt and payment lines, one per account
CREATE TABLE sfdsub (
  autoid @IDENTITY@,
  sub_fid INTEGER,
  sub_zkid INTEGER,
  sub_sfje NUMERIC(18,4) DEFAULT 0,
  sub_bz VARCHAR(200)
);
CREATE INDEX ix_sfdsub_sub_fid ON sfdsub (sub_fid);

-- 账户 bank and cash accounts
CREATE TABLE JC_ZKINFO (
  ID INTEGER NOT NULL PRIMARY KEY,
  zk_mc VARCHAR(100),
  zk_lx VARCHAR(1)
);

-- 提现或转账 withdrawals and transfers between accounts
CREATE TABLE QL_TXZZ (
  ID INTEGER NOT NULL PRIMARY KEY,
  DJBH VARCHAR(30),
  DJRQ DATE,
  SH SMALLINT DEFAULT 0,
  ZDR VARCHAR(20),
  BZ VARCHAR(100),
  JE NUMERIC(18,4) DEFAULT 0,
  FZKID INTEGER,
  SZKID INTEGER,
  chk SMALLINT DEFAULT 0
);

-- 开票单 invoice header, sales (X) and purchase (C)
CREATE TABLE KP (
  ID INTEGER NOT NULL PRIMARY KEY,
  DWID INTEGER,
  KPRQ DATE,
  KPJE NUMERIC(18,4) DEFAULT 0,
  BZ VARCHAR(50),
  SH SMALLINT DEFAULT 0,
  lx VARCHAR(1),
  djbh VARCHAR(20)
);
CREATE INDEX ix_kp_dwid ON KP (DWID);
CREATE INDEX ix_kp_kprq ON KP (KPRQ);

-- 开票明细 invoice lines, each normally covering one stock document line
CREATE TABLE KPSUB (
  AUTOID @IDENTITY@,
  FID INTEGER,
  WPID INTEGER,
  KPSL NUMERIC(18,4) DEFAULT 0,
  KPDJ NUMERIC(18,4) DEFAULT 0,
  KPJE NUMERIC(18,4) DEFAULT 0,
  wpsl NUMERIC(9,2) DEFAULT 0,
  bhsdj NUMERIC(18,4) DEFAULT 0,
  bz VARCHAR(50),
  fdh VARCHAR(20),
  fdhid INTEGER,
  fdhsubid INTEGER,
  dwid INTEGER,
  djrq DATE,
  lx VARCHAR(1)
);
CREATE INDEX ix_kpsub_fid ON KPSUB (FID);
CREATE INDEX ix_kpsub_fdhsubid ON KPSUB (fdhsubid);
CREATE INDEX ix_kpsub_fdhid ON KPSUB (fdhid);
CREATE INDEX ix_kpsub_wpid ON KPSUB (WPID);
