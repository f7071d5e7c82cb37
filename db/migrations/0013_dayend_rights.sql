-- Rights for day-end closing (销售日结, a new view/modify pair) and for the two stock set-up
-- windows, whose pairs were catalogued but not checked until now: 初始库存 (cskcscx/cskcsxg) for
-- the opening stock and 库存上下限 (kcsxck/kcsxxg) for the stock limits. Every existing operator
-- is granted all three pairs, so nobody loses access until an administrator revokes it.

INSERT INTO sys_qxb (mkmc, qxmc, zymc) VALUES
('销售管理', 'xsrjck', '销售日结查看'),
('销售管理', 'xsrjxg', '销售日结修改');

UPDATE SYS_CZYQXB SET qxzt = 1
WHERE qxmc IN ('xsrjck', 'xsrjxg', 'cskcscx', 'cskcsxg', 'kcsxck', 'kcsxxg');

INSERT INTO SYS_CZYQXB (ryid, mk, qxmc, zymc, qxzt)
SELECT o.autoid, c.mkmc, c.qxmc, c.zymc, 1
FROM kh_yhyinfo o CROSS JOIN sys_qxb c
WHERE c.qxmc IN ('xsrjck', 'xsrjxg', 'cskcscx', 'cskcsxg', 'kcsxck', 'kcsxxg')
  AND NOT EXISTS (SELECT 1 FROM SYS_CZYQXB g WHERE g.ryid = o.autoid AND g.qxmc = c.qxmc)
ORDER BY o.autoid, c.autoid;
