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

-- 库存余额 stock kept per goods and warehouse: Σ sub_wpsl × sub_fg (sl) and Σ sub_wpsl × sub_fg ×
-- sub_cbj (je) over the audited lines, changed in the transaction that posts, cancels or deletes a
-- line, so stock and cost need not sum the whole history. CheckStockBalances compares it with the
-- lines.
CREATE TABLE CK_KCYE (
    wpid INTEGER NOT NULL,
    ckid INTEGER NOT NULL,
    sl NUMERIC(18,4) NOT NULL DEFAULT 0,
    je NUMERIC(28,8) NOT NULL DEFAULT 0,
    PRIMARY KEY (wpid, ckid)
);
INSERT INTO CK_KCYE (wpid, ckid, sl, je)
SELECT sub_wpid, coalesce(sub_ckid, 0), sum(sub_wpsl * sub_fg), sum(sub_wpsl * sub_fg * sub_cbj)
FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid IS NOT NULL GROUP BY sub_wpid, coalesce(sub_ckid, 0);
