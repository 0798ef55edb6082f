#pragma once

#include "widgets/general/controls/ink_well.h"

class StyledText;

// The running client's version at the foot of a side drawer ("Version 1.2.3"); a tap checks for
// a newer version at once and then shows the version dialog.
class VersionLine : public InkWell
{
    Q_OBJECT
public:
    static constexpr int padding = 8;

    explicit VersionLine(QWidget *parent = nullptr);

    QString text() const;
    // What a tap does.
    void check();

protected:
    void refresh() override;

private:
    StyledText *m_label;
};
