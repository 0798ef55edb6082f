UPDATE t SET v = 'x--y;z' WHERE k = 'it''s'; -- done
SELECT '--'