UPDATE t SET v = 'a;b' WHERE k = 'x'; -- keeps 'it' ; going
DELETE FROM t WHERE k = 'y';
CREATE TABLE a
(x TEXT);;
  ;SELECT 1