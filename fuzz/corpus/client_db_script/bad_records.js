try {r.push((w["p1"]={"projectid":["not","text"],"roleid":"x"}));} catch (e) {}
try {r.push((w["u1"]={"personaid":null,"type":1,"fname":{}}));} catch (e) {}
try {r.push((w["p2"]={"projectid":"2",
