var w = {}; var r = [];
try {r.push((w["p12"]={"projectid":"12","name":"Bridge &amp; tunnel","roleid":25,"personaArr":[{"personaid":"7","roleid":25},{"personaid":"8","roleid":50}],"rawKeywords":"roads","icon":"/p.png","company":"Corp","labels":{"a":"b"}}));} catch (e) {}
try {r.push((w["p13"]={"projectid":13,"pname":"Plain name"}));} catch (e) {}
try {r.push((w["u7"]={"personaid":"7","type":1,"fname":"Ada","lname":"Lovelace","laston":1700000000000}));} catch (e) {}
