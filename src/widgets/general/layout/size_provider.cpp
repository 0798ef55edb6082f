/*
 * Hands its arguments to `SizeReporter`, which does the measuring and reporting.
 */
#include "widgets/general/layout/size_provider.h"

SizeProvider::SizeProvider(OnSize onSize, QWidget *child, QWidget *parent)
    : SizeReporter(std::move(onSize), child, parent)
{}
