#pragma once

#include "utils/settings/corvane_web_view_type.h"
#include "widgets/view/watching_widget.h"

#include <QList>
#include <QPair>
#include <QPointer>

class Settings;

// The body of the "Preferences" settings page: how a service page that has a full and a
// text-only form opens ("Ask", "Web", "Mobile"), over `Settings::corvaneWebViewType`. A choice
// goes straight into the preferences; the rows show the preferences as they are, also when the
// web-page question remembers an answer.
class PreferenceMenu : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int radioRowHeight = 32;
    static constexpr int sectionGap = 12;

    explicit PreferenceMenu(QWidget *parent = nullptr);

    QWidget *radioRow(CorvaneWebViewType type) const;

protected:
    void refresh() override;

private:
    void choose(CorvaneWebViewType type);

    QPointer<Settings> m_settings;
    QList<QPair<CorvaneWebViewType, QWidget *>> m_radios;
};
