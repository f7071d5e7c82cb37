-- Views and indexes of the stock reports.

-- 出入库记录 every stock document line with its header, audited or not. Stock counts only the
-- lines with sub_sh = 1 (a production plan's header is marked audited while its lines are not).
CREATE VIEW view_crjl AS
SELECT s.*, h.ID AS id, h.DJLX AS djlx, h.DWID AS dwid, h.DJRQ AS djrq, h.sh AS sh, h.djbh AS djbh,
       h.bz AS bz, h.ckid AS ckid, h.crlx AS crlx, h.zdr AS zdr, h.shzt AS shzt, h.jzzt AS jzzt
FROM dbjlsub s JOIN dbjl h ON h.ID = s.sub_id;

-- 库存 per warehouse and goods: the actual stock sub_sjkc (the kept balance, equal to the sum over
-- the audited lines) and the planned stock sub_xnkc = actual stock + planned receipts - planned
-- issues (JC_XNKCS).
CREATE VIEW VIEW_KC AS
SELECT u.ckid AS ckid, u.wpid AS sub_wpid, sum(u.sj) AS sub_sjkc, sum(u.sj) + sum(u.jh) AS sub_xnkc
FROM (SELECT ckid, wpid, sl AS sj, 0 AS jh FROM CK_KCYE
      UNION ALL
      SELECT coalesce(ckid, 0), wpid, 0, coalesce(xnrk, 0) - coalesce(xnck, 0) FROM JC_XNKCS WHERE wpid IS NOT NULL) u
GROUP BY u.ckid, u.wpid;

-- The period reports read the audited lines of a date range: the index alone answers them.
CREATE INDEX ix_dbjlsub_period ON dbjlsub (sub_djrq, sub_sh, sub_wpid, sub_ckid, sub_fg, sub_wpsl, sub_cbj, sub_djlx);
