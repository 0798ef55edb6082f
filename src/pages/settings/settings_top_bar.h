#pragma once

#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;
class StyledText;
class SvgPictureView;
class TitleBarIcon;

// The bar at the top of a settings page: a back arrow, the page's title in the large title
// style and, at the right, the page's own buttons; below them an optional strip. It takes the
// theme's bar colours unless given its own.
//
// The back arrow goes back through the `Navigator` unless the page gives its own action; without
// such an action it shows only while a route lies below the one shown.
class SettingsTopBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 56;
    static constexpr int titleGap = 8;

    explicit SettingsTopBar(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    TitleBarIcon *backButton() const { return m_back; }
    void setOnBack(std::function<void()> onBack);
    // Adds a view at the right end, after the ones added before.
    void addAction(QWidget *action);
    // The strip under the title row; the bar takes it.
    void setBottom(QWidget *bottom);
    // Fixed colours of the bar and what stands on it (a page with a bar of its own colour).
    void setColors(QColor background, QColor foreground);
    QColor foreground() const;

    // Goes back as the arrow does.
    void goBack();

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void keepTabOrder();

    QVBoxLayout *m_column;
    QHBoxLayout *m_row;
    TitleBarIcon *m_back;
    SvgPictureView *m_backIcon;
    StyledText *m_title;
    std::function<void()> m_onBack;
    std::optional<QColor> m_background;
    std::optional<QColor> m_foreground;
};
