-- Indexes of the sales and purchase reports.

-- The period reports read the lines of two document types in a date range: the index alone
-- answers them (unit, goods and the summed columns included).
CREATE INDEX ix_dbjlsub_trade ON dbjlsub (sub_djlx, sub_djrq, sub_sh, sub_dwid, sub_wpid, sub_fg, sub_wpsl, sub_wpje, sub_cbj, sub_x2);
-- What the audited documents moved against an order line, read from the index alone.
CREATE INDEX ix_dbjlsub_ordermoved ON dbjlsub (sub_ddsubid, sub_sh, sub_djlx, sub_fg, sub_wpsl);
-- Order lines of a side by date, and orders of a side by delivery date.
CREATE INDEX ix_xs_dd_djlx_jhrq ON XS_DD (djlx, jhrq);
