-- The monthly sales per customer group the report index's lines by document first: the
-- document key joins the index, so that statement reads the index alone like the others.
DROP INDEX ix_dbjlsub_trade;
CREATE INDEX ix_dbjlsub_trade ON dbjlsub (sub_djlx, sub_djrq, sub_sh, sub_dwid, sub_wpid, sub_fg, sub_wpsl, sub_wpje, sub_cbj, sub_x2, sub_id);
-- The lines of one customer or supplier in a period (销售明细表, 采购明细表).
CREATE INDEX ix_dbjlsub_unit ON dbjlsub (sub_dwid, sub_djlx, sub_djrq);
