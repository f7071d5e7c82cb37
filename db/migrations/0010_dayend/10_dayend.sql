-- Day-end closing: one closing row per date, the costs the closing replaced (so reopening puts
-- them back), and the sales gross-profit view of the closing screen.

-- 日结 a date is closed at most once: earlier duplicates go, the oldest row of a date stays.
DELETE FROM JZ_RJZ WHERE ID NOT IN (SELECT min(ID) FROM JZ_RJZ GROUP BY djrq);
DROP INDEX ix_jz_rjz_djrq;
CREATE UNIQUE INDEX ux_jz_rjz_djrq ON JZ_RJZ (djrq);

-- 日结原成本 the cost a purchase-receipt line held before the closing of its date re-priced it;
-- reopening the date writes it back and removes the row.
CREATE TABLE JZ_RJZCB (
    autoid INTEGER NOT NULL PRIMARY KEY,
    djrq DATE NOT NULL,
    sub_cbj NUMERIC(18,4)
);
CREATE INDEX ix_jz_rjzcb_djrq ON JZ_RJZCB (djrq);

-- 销售毛利 per audited sales line (slips 21 count as sold, returns 22 against it): amount, tax,
-- cost amount (quantity × unit cost) and gross margin (amount less tax less cost amount), with
-- the goods' category name, number, name and unit and the line's date.
CREATE VIEW VIEW_XSML AS
SELECT l.sub_wpid AS sub_wpid,
       coalesce(c.WP_MC, '') AS wp_sjmc,
       g.WP_NO AS wp_no,
       g.WP_MC AS wp_mc,
       g.WP_JLDW AS wp_jldw,
       -l.sub_fg * l.sub_wpje AS sub_wpje,
       -l.sub_fg * coalesce(l.sub_se, 0) AS sub_se,
       -l.sub_fg * l.sub_wpsl * l.sub_cbj AS sub_cbj,
       -l.sub_fg * (l.sub_wpje - coalesce(l.sub_se, 0) - l.sub_wpsl * l.sub_cbj) AS ml,
       l.sub_djrq AS sub_djrq
FROM dbjlsub l
JOIN JC_WPINFO g ON g.ID = l.sub_wpid
LEFT JOIN JC_WPINFO c ON c.WP_CCBM = g.WP_SJBM
WHERE l.sub_sh = 1 AND l.sub_djlx IN (21, 22);
