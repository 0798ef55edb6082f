#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QDateTime>

class StyledText;
class SvgPictureView;
class TitleBarIcon;

namespace toolbox::figma {

// One project of the design-file viewer's list: "<file name> -> <page name>" and a button at
// the row's end that asks to remove it. The text is bold while the project is less than four
// whole seconds old as the row is built (a record without a time counts as just added).
class FigmaProjectRow : public InkWell
{
    Q_OBJECT
public:
    static constexpr QMargins margins{16, 10, 16, 10};
    static constexpr int boldSeconds = 4;

    FigmaProjectRow(const QString &title, const std::optional<QDateTime> &added,
                    const QDateTime &now, Action onOpen, Action onRemove,
                    QWidget *parent = nullptr);

    StyledText *titleText() const { return m_title; }
    TitleBarIcon *removeButton() const { return m_remove; }
    bool isBold() const { return m_bold; }

    // Whether a project added at `added` is shown bold at `now`.
    static bool isNew(const std::optional<QDateTime> &added, const QDateTime &now);

protected:
    void refresh() override;

private:
    StyledText *m_title;
    SvgPictureView *m_removeIcon;
    TitleBarIcon *m_remove;
    bool m_bold;
};

} // namespace toolbox::figma
