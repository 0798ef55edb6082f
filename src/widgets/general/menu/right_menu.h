#pragma once

#include "framework/theme_data.h"
#include "widgets/view/watching_widget.h"

#include <QList>

#include <functional>

class QScrollArea;
class QVBoxLayout;

// The drawer of side menus at the right edge of the services page: `width` wide, in a theme
// that equals the one in force but for its page background, which lets the page show through a
// little (alpha 238 of 255). Its views come from `builder`, asked with the drawer and that theme
// at every build (when the theme changes); they stand left-aligned in a column that scrolls
// vertically, padded 12 left, 8 top, 12 right and 50 bottom, below the window's top inset.
class RightMenu : public WatchingWidget
{
    Q_OBJECT
public:
    using Builder = std::function<QList<QWidget *>(QWidget *context, const ThemeData &theme)>;

    RightMenu(Builder builder, double width, QWidget *parent = nullptr);

    double menuWidth() const { return m_width; }
    void setMenuWidth(double width);
    // Asks the builder again on the next turn of the event loop (what the views show changed);
    // a view of the drawer may ask this from its own handler.
    void rebuild();
    // The theme the drawer's views are shown in.
    const ThemeData &theme() const { return m_theme; }
    // The views of the last build.
    const QList<QWidget *> &views() const { return m_views; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // The theme in force with its page background at the drawer's translucency.
    static ThemeData drawerTheme(const ThemeData &base);

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    Builder m_builder;
    double m_width;
    ThemeData m_theme;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_columnLayout;
    QList<QWidget *> m_views;
    bool m_built = false;
};
