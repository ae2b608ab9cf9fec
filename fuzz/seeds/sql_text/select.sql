SELECT a, 'it''s' AS b, [c d] FROM t -- note
WHERE a = :a AND /* x */ b <> :b GROUP BY a HAVING count(*) > 1 ORDER BY `b` FOR UPDATE OF a;