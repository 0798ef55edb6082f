// The cutter of migration scripts: comments and semicolons count only outside quoted text.

#include "../support/fuzz_target.h"

#include "database/exec_sql.h"

CORVANE_FUZZ_TARGET(sql_script)
{
    const QString script = fuzzText(data, size);
    const QStringList statements = ExecSql::cutStatements(script);
    bool closed = true;
    for (const QString &statement : statements) {
        FUZZ_CHECK(!statement.isEmpty());
        FUZZ_CHECK(statement == statement.trimmed());
        closed = closed && statement.count(QLatin1Char('\'')) % 2 == 0;
    }
    // Statements whose quotes all close come out the same when cut again.
    if (closed)
        FUZZ_CHECK(ExecSql::cutStatements(statements.join(QStringLiteral(";\n"))) == statements);
    return 0;
}
