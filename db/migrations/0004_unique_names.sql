-- Unique indexes behind the operator-name and department-number rules (a blank number counts as
-- a value, as the rule's own check counts it). The login finds an operator by name.
CREATE UNIQUE INDEX ix_kh_yhyinfo_kh_xm ON kh_yhyinfo (kh_xm);
CREATE UNIQUE INDEX ix_jc_bminfo_bh ON JC_BMINFO (bh);
