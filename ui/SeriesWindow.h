#pragma once

#include "SeriesTaking.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class SeriesBook;
class SeriesPlotView;
class SeriesTableModel;

/// "Messreihe": the series' own window beside the form, so that it never covers the picture: the
/// table, the commands on its rows, "Reihe aufnehmen", the plot with its fitted line, and the ways
/// out of the program (CSV file, clipboard, PNG).
class SeriesWindow : public QWidget
{
    Q_OBJECT

public:
    /// `sliderNames`: the three sliders' captions as the form has them, for "Reihe aufnehmen".
    SeriesWindow(SeriesBook& book, const QStringList& sliderNames, QWidget* parent = nullptr);

    SeriesPlotView& plot() const { return *plot_; }
    QTableView& table() const { return *table_; }

    /// Shows the hint why "Reihe aufnehmen" took nothing; an empty text takes it away.
    void showTakeHint(const QString& hint);

    /// "Als CSV speichern" and "Diagramm speichern" into a file: whole or not at all; on failure the
    /// window says why and false is returned.
    bool saveCsv(const QString& fileName);
    bool savePlot(const QString& fileName);
    /// "Tabelle kopieren": the table as tab-separated text on the clipboard.
    void copyTable();
    /// "Messreihe löschen": asks first.
    void askAndClear();
    /// "Zeile löschen": the selected rows.
    void deleteSelectedRows();
    /// Leaves the selected rows out of the fitted line, or, where all of them are left out
    /// already, takes them in again.
    void toggleLeftOut();
    /// Chooses a ready plot (0 …) or keeps the axes as they are (−1: "eigene Achsen").
    void choosePlot(int choice);

signals:
    /// "Reihe aufnehmen" was pressed with this request.
    void seriesRequested(const sim::SeriesRequest& request);

private:
    void showRows();
    void takeSeries();
    void chooseAxes();
    void askFileName(const QString& title, const QString& name, const QString& type,
                     bool (SeriesWindow::*save)(const QString&));
    bool save(const QString& fileName, const QByteArray& bytes);
    void showWarning(const QString& text);

    SeriesBook& book_;
    SeriesTableModel* model_;
    QTableView* table_;
    QLabel* rowCount_;
    QLabel* empty_;
    QLabel* message_;
    QComboBox* slider_;
    QLineEdit* start_;
    QLineEdit* end_;
    QSpinBox* rows_;
    QLabel* takeHint_;
    QComboBox* choice_;
    QComboBox* x_;
    QComboBox* y_;
    SeriesPlotView* plot_;
    QPushButton* deleteRow_;
    QPushButton* leaveOut_;
    QPushButton* clear_;
    QCheckBox* throughOrigin_;
};
