INSERT INTO CK_KCYE_M (wpid, ckid, ny, sl, je)
SELECT sub_wpid, coalesce(sub_ckid, 0), coalesce(CAST(to_char(sub_djrq, 'YYYYMM') AS INTEGER), 0),
       sum(sub_wpsl * sub_fg), sum(sub_wpsl * sub_fg * sub_cbj)
FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid IS NOT NULL
GROUP BY sub_wpid, coalesce(sub_ckid, 0), coalesce(CAST(to_char(sub_djrq, 'YYYYMM') AS INTEGER), 0);
