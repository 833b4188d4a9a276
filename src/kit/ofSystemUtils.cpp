/*
 * Shows an alert on standard error and, when a widget application runs, in a warning box.
 */
#include "kit/ofSystemUtils.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <iostream>

void ofSystemAlertDialog(const std::string& text)
{
    std::cerr << text << std::endl;
    // A console-only or missing application gets the text on standard error only.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QString message = QString::fromStdString(text);
    if (std::getenv("VERANDEL_NONMODAL_ALERTS")) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, QApplication::applicationName(), message, QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
        return;
    }
    QMessageBox::warning(nullptr, QApplication::applicationName(), message);
}
