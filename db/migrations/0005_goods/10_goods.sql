-- Goods: unique indexes behind the goods record's duplicate rules, the counter that keeps tree
-- codes from being handed out twice, and the last-price views of the goods screens.

-- 物品编号 (a blank number counts as a value, as the record's own check counts it)
DROP INDEX ix_jc_wpinfo_wp_no;
CREATE UNIQUE INDEX ix_jc_wpinfo_wp_no ON JC_WPINFO (WP_NO);
-- 物品名称 + 计量单位
CREATE UNIQUE INDEX ix_jc_wpinfo_wp_mc_wp_jldw ON JC_WPINFO (WP_MC, WP_JLDW);

-- Last five-digit group handed out under each parent code (00000: the top level), so that a
-- code freed by a delete or a move is never given to another goods item.
CREATE TABLE JC_WPBMXH (
    WP_SJBM VARCHAR(25) NOT NULL PRIMARY KEY,
    last_no INTEGER NOT NULL DEFAULT 0
);

-- Per goods item, the stock line whose price is the last price: the latest audited receipt line.
CREATE VIEW v_wpjl AS
SELECT sub_wpid, max(autoid) AS autoid
FROM dbjlsub
WHERE sub_sh = 1 AND sub_fg = 1
GROUP BY sub_wpid;

-- Goods with their last price, keyed by goods id.
CREATE VIEW v_wpjlb AS
SELECT a.ID AS id, a.WP_NO AS wp_no, a.WP_MC AS wp_mc, a.WP_XH AS wp_xh, a.WP_GG AS wp_gg,
       a.WP_JLDW AS wp_jldw, c.sub_wpdj AS sub_wpdj
FROM JC_WPINFO a
LEFT JOIN v_wpjl b ON b.sub_wpid = a.ID
LEFT JOIN dbjlsub c ON c.autoid = b.autoid;
