-- Stocktake rows, opening stock and stock limits: one row per key, so two workstations cannot
-- write the same row twice.

-- 盘点档案: one row per stocktake date, warehouse and goods item (the first row of a key stays).
DELETE FROM CK_PDDA WHERE autoid NOT IN (SELECT min(autoid) FROM CK_PDDA GROUP BY djrq, ckid, wpid);
DROP INDEX ix_ck_pdda_djrq_ckid;
CREATE UNIQUE INDEX ux_ck_pdda ON CK_PDDA (djrq, ckid, wpid);

-- 库存上下限: one row per goods item and warehouse (the first row of a key stays), written by
-- an upsert on this key.
DELETE FROM JC_KCSX WHERE AUTOID NOT IN (SELECT min(AUTOID) FROM JC_KCSX GROUP BY WPID, CKID);
DROP INDEX ix_jc_kcsx_wpid_ckid;
CREATE UNIQUE INDEX ux_jc_kcsx ON JC_KCSX (WPID, CKID);

-- 期初库存: one opening-stock header (type 0) per warehouse. Lines of a second header move to
-- the warehouse's first one, and the emptied headers go.
UPDATE dbjlsub SET sub_id = (
    SELECT min(f.ID) FROM dbjl f WHERE f.DJLX = 0 AND f.ckid = (SELECT h.ckid FROM dbjl h WHERE h.ID = dbjlsub.sub_id))
WHERE sub_djlx = 0 AND sub_id IN (SELECT ID FROM dbjl WHERE DJLX = 0 AND ckid IS NOT NULL);
DELETE FROM dbjl WHERE DJLX = 0 AND ckid IS NOT NULL AND ID NOT IN (SELECT min(ID) FROM dbjl WHERE DJLX = 0 GROUP BY ckid);
CREATE UNIQUE INDEX ux_dbjl_opening ON dbjl (ckid) WHERE DJLX = 0;
-- Opening lines of a goods item in a warehouse.
CREATE INDEX ix_dbjlsub_opening ON dbjlsub (sub_ckid, sub_wpid) WHERE sub_djlx = 0;
