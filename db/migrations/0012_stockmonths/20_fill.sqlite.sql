INSERT INTO CK_KCYE_M (wpid, ckid, ny, sl, je)
SELECT sub_wpid, coalesce(sub_ckid, 0), coalesce(CAST(substr(sub_djrq, 1, 4) || substr(sub_djrq, 6, 2) AS INTEGER), 0),
       sum(sub_wpsl * sub_fg), sum(sub_wpsl * sub_fg * sub_cbj)
FROM dbjlsub WHERE sub_sh = 1 AND sub_wpid IS NOT NULL
GROUP BY sub_wpid, coalesce(sub_ckid, 0), coalesce(CAST(substr(sub_djrq, 1, 4) || substr(sub_djrq, 6, 2) AS INTEGER), 0);
