-- Unique indexes behind the "must be unique" rules, so that two workstations saving the same
-- value at the same moment cannot both succeed; the records turn a refusal into their own
-- duplicate message.

-- 仓库编号 (a blank number counts as a value, as the rule's own check counts it)
CREATE UNIQUE INDEX ix_jc_ckinfo_ck_no ON JC_CKINFO (CK_NO);

-- 员工编号
CREATE UNIQUE INDEX ix_kh_yhyinfo_kh_no ON kh_yhyinfo (kh_no);
