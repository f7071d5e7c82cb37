-- Orders: unique numbers, the stock-line index of the cancel-audit guard, the order views, and
-- planned stock rebuilt from what open order lines still have outstanding.

-- Order numbers are unique; blank numbers are not numbers yet.
CREATE UNIQUE INDEX ux_xs_dd_djbh ON XS_DD (DJBH) WHERE DJBH <> '';
CREATE INDEX ix_dbjlsub_sub_ddid ON dbjlsub (sub_ddid) WHERE sub_ddid > 0;
-- The quantities stock lines deliver or return of an order line, read from the index alone.
CREATE INDEX ix_dbjlsub_order_line ON dbjlsub (sub_ddsubid, sub_djlx, sub_sh, sub_wpsl) WHERE sub_ddsubid > 0;
CREATE INDEX ix_xs_dd_djlx_djzt ON XS_DD (djlx, DJZT);
-- The planning summaries (JC_MRPBB) total the order lines of a goods item from this index alone.
CREATE INDEX ix_xs_ddsub_planning ON XS_DDSUB (SUB_WPID, sub_flg, sub_ph, sub_mrp, SUB_DDSL, sub_scsl);

-- 订单管理 one row per order line with its order header (order lists and queries).
CREATE VIEW VIEW_DDGL AS
SELECT d.ID AS id, d.DWID AS dwid, d.DJBH AS djbh, d.DJRQ AS djrq, d.DJZT AS djzt, d.djlx AS djlx, d.khddh AS khddh,
       d.jhrq AS jhrq, d.shzt AS shzt, d.wcbz AS wcbz, d.CKID AS ckid,
       s.AUTOID AS autoid, s.SUB_FID AS sub_fid, s.SUB_WPID AS sub_wpid, s.SUB_DDSL AS sub_ddsl, s.SUB_WPDJ AS sub_wpdj,
       s.SUB_DDJE AS sub_ddje, s.SUB_FHSL AS sub_fhsl, s.SUB_THSL AS sub_thsl, s.sub_flg AS sub_flg, s.sub_dwid AS sub_dwid,
       s.sub_bomsh AS sub_bomsh, s.sub_jssl AS sub_jssl
FROM XS_DDSUB s JOIN XS_DD d ON d.ID = s.SUB_FID;

-- 订单明细 one row per order line with its order header, goods and unit (order-line pickers).
CREATE VIEW VIEW_xsdd AS
SELECT s.AUTOID AS AUTOID, s.SUB_FID AS SUB_FID, s.SUB_WPID AS SUB_WPID, s.SUB_DDSL AS SUB_DDSL, s.SUB_WPDJ AS SUB_WPDJ,
       s.SUB_DDJE AS SUB_DDJE, s.SUB_FHSL AS SUB_FHSL, s.SUB_THSL AS SUB_THSL, s.SUB_BZ AS SUB_BZ, s.sub_xz AS sub_xz,
       s.sub_wpsl AS sub_wpsl, s.sub_wpbhsdj AS sub_wpbhsdj, s.sub_ph AS sub_ph, s.sub_xflh AS sub_xflh,
       s.sub_xsddsubid AS sub_xsddsubid, s.sub_zkl AS sub_zkl, s.sub_zqdj AS sub_zqdj, s.sub_jssl AS sub_jssl,
       u.dw_mc AS dw_mc, u.dw_no AS dw_no,
       g.WP_MC AS wp_mc, g.WP_NO AS wp_no, g.WP_XH AS wp_xh, g.WP_GG AS wp_gg, g.WP_JLDW AS wp_jldw,
       d.ID AS ID, d.DWID AS DWID, d.DJRQ AS DJRQ, d.DJZT AS DJZT, d.ZDR AS ZDR, d.SHR AS SHR, d.BZ AS BZ, d.DJBH AS DJBH,
       d.CKID AS CKID, d.wcbz AS wcbz, d.djlx AS djlx, d.shzt AS shzt, d.jhrq AS jhrq
FROM XS_DDSUB s JOIN XS_DD d ON d.ID = s.SUB_FID
LEFT JOIN JC_DWINFO u ON u.ID = d.DWID
LEFT JOIN JC_WPINFO g ON g.ID = s.SUB_WPID;

-- Outstanding quantities of every line, then one planned row per line of an open order with
-- something outstanding (purchase lines of the requirements run excepted).
UPDATE XS_DDSUB SET sub_jssl = CASE WHEN coalesce(SUB_DDSL, 0) - coalesce(SUB_FHSL, 0) + coalesce(SUB_THSL, 0) > 0
                                    THEN coalesce(SUB_DDSL, 0) - coalesce(SUB_FHSL, 0) + coalesce(SUB_THSL, 0) ELSE 0 END;
DELETE FROM JC_XNKCS WHERE djlx = 'XS_DDSUB';
INSERT INTO JC_XNKCS (djid, djbh, wpid, ckid, xnck, xnrk, djlx, djrq, subid, zy, ph, lxid, ddid, hxzt, hxdlx, ismrp)
SELECT d.ID, d.DJBH, s.SUB_WPID, s.sub_ckid,
       CASE WHEN d.djlx = 1 THEN s.sub_jssl ELSE 0 END,
       CASE WHEN d.djlx = 1 THEN coalesce(s.sub_scsl, 0) ELSE s.sub_jssl END,
       'XS_DDSUB', s.sub_djrq, s.AUTOID, CASE WHEN d.djlx = 1 THEN '销售订单' ELSE '采购订单' END, s.sub_ph,
       d.djlx, d.ID, 0, d.djlx, coalesce(s.sub_mrp, 0)
FROM XS_DDSUB s JOIN XS_DD d ON d.ID = s.SUB_FID
WHERE coalesce(d.DJZT, 0) = 0 AND d.djlx IN (1, 2) AND s.sub_jssl > 0
  AND (d.djlx = 1 OR coalesce(s.sub_mrp, 0) = 0);
