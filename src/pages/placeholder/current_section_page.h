#pragma once

#include "framework/watching_widget.h"

#include <QPointer>

class PlaceholderPage;

// The page of "/" until the services page comes: the placeholder of the current section,
// swapped when another section becomes current.
class CurrentSectionPage : public WatchingWidget
{
    Q_OBJECT
public:
    explicit CurrentSectionPage(QWidget *parent = nullptr);

    PlaceholderPage *sectionPage() const { return m_page; }

protected:
    void refresh() override;

private:
    QPointer<PlaceholderPage> m_page;
};
