SELECT 'open; -- still text
SELECT 2