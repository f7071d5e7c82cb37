-- Rights for the small reference tables: 出入类型, 币别资料 and 基本资料 get a view/modify pair; the
-- department pair (bmzlcx/bmzlxg) was catalogued but not checked until now. Every existing
-- operator is granted all four pairs, so nobody loses access until an administrator revokes it.

INSERT INTO sys_qxb (mkmc, qxmc, zymc) VALUES
('基本资料', 'crlxck', '出入类型查看'),
('基本资料', 'crlxxg', '出入类型修改'),
('基本资料', 'bbzlck', '币别资料查看'),
('基本资料', 'bbzlxg', '币别资料修改'),
('基本资料', 'jbzlck', '基本资料查看'),
('基本资料', 'jbzlxg', '基本资料修改');

UPDATE SYS_CZYQXB SET qxzt = 1
WHERE qxmc IN ('bmzlcx', 'bmzlxg', 'crlxck', 'crlxxg', 'bbzlck', 'bbzlxg', 'jbzlck', 'jbzlxg');

INSERT INTO SYS_CZYQXB (ryid, mk, qxmc, zymc, qxzt)
SELECT o.autoid, c.mkmc, c.qxmc, c.zymc, 1
FROM kh_yhyinfo o CROSS JOIN sys_qxb c
WHERE c.qxmc IN ('bmzlcx', 'bmzlxg', 'crlxck', 'crlxxg', 'bbzlck', 'bbzlxg', 'jbzlck', 'jbzlxg')
  AND NOT EXISTS (SELECT 1 FROM SYS_CZYQXB g WHERE g.ryid = o.autoid AND g.qxmc = c.qxmc)
ORDER BY o.autoid, c.autoid;
