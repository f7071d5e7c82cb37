-- Stock core: per-date sequence counters, unique document numbers and covering indexes for the
-- stock and cost sums.

-- 序号计数 per-date sequence counters (posting sequence sub_blxh, account entry xh, journal lsh):
-- one row per kind and date, raised by one upsert, so two workstations never take the same number.
CREATE TABLE XT_XHJS (
    xh_lb VARCHAR(20) NOT NULL,
    xh_rq VARCHAR(8) NOT NULL,
    xh_last BIGINT NOT NULL,
    PRIMARY KEY (xh_lb, xh_rq)
);

-- Document numbers are unique over the stock documents (an empty number is not a number).
CREATE UNIQUE INDEX ux_dbjl_djbh ON dbjl (djbh) WHERE djbh <> '';

-- Stock and moving-average cost sum sub_wpsl, sub_fg and sub_cbj over the audited lines of one
-- goods item (and warehouse) before a posting sequence: the index alone answers them.
DROP INDEX ix_dbjlsub_sub_wpid_sub_sh_sub_blxh;
DROP INDEX ix_dbjlsub_sub_wpid_sub_ckid_sub_sh_sub_blxh;
CREATE INDEX ix_dbjlsub_cost ON dbjlsub (sub_wpid, sub_sh, sub_blxh, sub_fg, sub_wpsl, sub_cbj);
CREATE INDEX ix_dbjlsub_cost_ck ON dbjlsub (sub_wpid, sub_ckid, sub_sh, sub_blxh, sub_fg, sub_wpsl, sub_cbj);
-- Last purchase price: the newest audited purchase line of a goods item.
CREATE INDEX ix_dbjlsub_lastprice ON dbjlsub (sub_wpid, sub_djlx, sub_sh, sub_shrq, autoid);
CREATE INDEX ix_dbjlsub_sub_xsddsubid ON dbjlsub (sub_xsddsubid);
