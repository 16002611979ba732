/*
 * Shows the measurement series as a table and a plot, and turns the user's commands into calls on
 * the book. The book holds the shared state: the window changes no row itself, and the book's
 * changed signal resets the table model, redraws the plot and runs showRows(). Taking a whole
 * series takes another path: takeSeries() only emits the request, and its receiver answers through
 * showTakeHint(). The axes go from the combo boxes through chooseAxes() to the plot, whether a
 * ready plot or a single axis was chosen. Both file commands go through askFileName() and end in
 * save().
 */
#include "SeriesWindow.h"

#include "CoreText.h"
#include "FileSaving.h"
#include "SeriesBook.h"
#include "SeriesFile.h"
#include "SeriesPlotView.h"
#include "SeriesTableModel.h"
#include "SeriesTexts.h"
#include "TypedValues.h"
#include "WholeFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using CoreText::qs;
namespace windowTexts = texts::series::window;

namespace {

constexpr QSize kStartSize(1100, 640);
constexpr int kStartRows = 11;
constexpr int kTableShare = 3; // the table's share of the width against the plot's 2
constexpr int kPlotShare = 2;

QPushButton* button(const std::string_view text, QWidget* parent)
{
    auto* made = new QPushButton(qs(text), parent);
    made->setAutoDefault(false);
    return made;
}

QString documentsFolder()
{
    // Qt may name a documents folder that does not exist on the disk; the file dialog then starts
    // in the home folder instead.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

double typedNumber(const QLineEdit& edit)
{
    // Not a number: the core's plan refuses it with the slider's range.
    return sim::ParseTypedNumber(edit.text().toStdString()).value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

// Qt::Window gives it a frame of its own although it has a parent, which still owns and deletes
// it. The window, its model and its plot keep references to the book, so the book must outlive it.
// Widgets are filled before the signals are connected; choosePlot(0) and showRows() then bring the
// display in line with a book that may hold rows already.
SeriesWindow::SeriesWindow(SeriesBook& book, const QStringList& sliderNames, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , book_(book)
    , model_(new SeriesTableModel(book, this))
{
    setObjectName(QStringLiteral("SeriesWindow"));
    setWindowTitle(qs(windowTexts::title));

    // The table and the commands on its rows.
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("table"));
    table_->setModel(model_);
    table_->setAccessibleName(qs(windowTexts::table));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setTabKeyNavigation(false); // Tab leaves the table for the commands
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    empty_ = new QLabel(qs(windowTexts::empty));
    empty_->setWordWrap(true);
    rowCount_ = new QLabel;
    rowCount_->setObjectName(QStringLiteral("rowCount"));
    deleteRow_ = button(windowTexts::deleteRow, this);
    deleteRow_->setObjectName(QStringLiteral("deleteRow"));
    leaveOut_ = button(windowTexts::leaveOut, this);
    leaveOut_->setObjectName(QStringLiteral("leaveOut"));
    clear_ = button(windowTexts::clear, this);
    clear_->setObjectName(QStringLiteral("clear"));
    auto* copy = button(windowTexts::copyTable, this);
    copy->setObjectName(QStringLiteral("copyTable"));
    auto* saveCsvButton = button(windowTexts::saveCsv, this);
    saveCsvButton->setObjectName(QStringLiteral("saveCsv"));
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    auto* commands = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(deleteRow_), static_cast<QWidget*>(leaveOut_), static_cast<QWidget*>(clear_), static_cast<QWidget*>(copy),
                       static_cast<QWidget*>(saveCsvButton)})
        commands->addWidget(w);
    commands->addStretch();
    commands->addWidget(rowCount_);

    // "Reihe aufnehmen": one slider from a start to an end value.
    auto* takeBox = new QGroupBox(qs(windowTexts::takeSeries));
    slider_ = new QComboBox;
    slider_->setObjectName(QStringLiteral("takeSlider"));
    // In the order of sim::Slider, because takeSeries() casts the index of the chosen entry to
    // that type: entry 0 is Field, 1 is Spread, 2 is Divergence. A caption missing from
    // sliderNames comes out empty, as value() checks the range.
    const sim::SeriesColumn valueColumns[] = {sim::SeriesColumn::Field, sim::SeriesColumn::Spread,
                                              sim::SeriesColumn::Divergence};
    for (int n = 0; n < 3; ++n)
        slider_->addItem(qs(texts::series::heading).arg(sliderNames.value(n), qs(sim::ColumnInfo(valueColumns[n]).unit)));
    start_ = new QLineEdit;
    start_->setObjectName(QStringLiteral("takeStart"));
    end_ = new QLineEdit;
    end_->setObjectName(QStringLiteral("takeEnd"));
    rows_ = new QSpinBox;
    rows_->setObjectName(QStringLiteral("takeRows"));
    // The range comes before the value, since setValue() clamps to the range in force: kStartRows
    // has to lie within these limits to appear as 11.
    rows_->setRange(sim::kFewestSeriesRows, sim::kMostSeriesRows);
    rows_->setValue(kStartRows);
    auto* take = button(windowTexts::take, this);
    take->setObjectName(QStringLiteral("take"));
    takeHint_ = new QLabel;
    takeHint_->setObjectName(QStringLiteral("takeHint"));
    takeHint_->setWordWrap(true);
    auto* takeLayout = new QGridLayout(takeBox);
    const std::pair<std::string_view, QWidget*> fields[] = {
        {windowTexts::slider, slider_}, {windowTexts::start, start_}, {windowTexts::end, end_}, {windowTexts::rows, rows_}};
    int column = 0;
    for (const auto& [caption, field] : fields) {
        auto* label = new QLabel(qs(caption));
        label->setBuddy(field);
        field->setAccessibleName(qs(caption));
        takeLayout->addWidget(label, 0, column);
        takeLayout->addWidget(field, 1, column++);
    }
    // The loop leaves column at 4 after the four fields, so the button stands to the right of them
    // in their row, and the hint below spans all 5 columns.
    takeLayout->addWidget(take, 1, column);
    takeLayout->addWidget(takeHint_, 2, 0, 1, column + 1);
    takeLayout->setColumnStretch(0, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(empty_);
    left->addWidget(table_, 1);
    left->addLayout(commands);
    left->addWidget(message_);
    left->addWidget(takeBox);

    // The plot.
    auto* plotBox = new QGroupBox(qs(windowTexts::plot));
    choice_ = new QComboBox;
    choice_->setObjectName(QStringLiteral("plotChoice"));
    for (const sim::PlotChoice& c : sim::PlotChoices())
        choice_->addItem(qs(c.name));
    // Has to come after the ready plots: its index is then their number, which is what
    // chooseAxes() selects for axes that match none of them. With four ready plots, say, entries 0
    // to 3 are the plots and 4 is this one.
    choice_->addItem(qs(windowTexts::ownAxes));
    x_ = new QComboBox;
    x_->setObjectName(QStringLiteral("plotX"));
    y_ = new QComboBox;
    y_->setObjectName(QStringLiteral("plotY"));
    // Both boxes list the axes in the order of PlotAxes(), without gaps, because choosePlot() and
    // chooseAxes() use an entry's index as the index into that list.
    for (const sim::PlotAxis& axis : sim::PlotAxes()) {
        x_->addItem(qs(sim::AxisInfo(axis).heading));
        y_->addItem(qs(sim::AxisInfo(axis).heading));
    }
    plot_ = new SeriesPlotView(book_);
    plot_->setObjectName(QStringLiteral("plot"));
    auto* savePlotButton = button(windowTexts::savePlot, this);
    savePlotButton->setObjectName(QStringLiteral("savePlot"));
    auto* plotLayout = new QGridLayout(plotBox);
    const std::pair<std::string_view, QComboBox*> choosers[] = {
        {windowTexts::choice, choice_}, {windowTexts::xAxis, x_}, {windowTexts::yAxis, y_}};
    column = 0;
    for (const auto& [caption, chooser] : choosers) {
        auto* label = new QLabel(qs(caption));
        label->setBuddy(chooser);
        chooser->setAccessibleName(qs(caption));
        plotLayout->addWidget(label, 0, column);
        plotLayout->addWidget(chooser, 1, column++);
    }
    throughOrigin_ = new QCheckBox(qs(texts::series::fit::throughOrigin));
    throughOrigin_->setObjectName(QStringLiteral("throughOrigin"));
    // Set before toggled is connected, so showing the lesson's present choice does not call
    // setFitShape().
    throughOrigin_->setChecked(book_.lesson().fitShape() == sim::FitShape::ThroughOrigin);
    plotLayout->addWidget(throughOrigin_, 1, column, Qt::AlignBottom);
    plotLayout->addWidget(plot_, 2, 0, 1, column + 1);
    plotLayout->addWidget(savePlotButton, 3, column, Qt::AlignRight);
    plotLayout->setRowStretch(2, 1);

    // The labels, table and boxes were made without a parent. This layout belongs to the window,
    // so adding the left column and the plot's box to it makes them the window's children, which
    // are shown and deleted with it.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, kTableShare);
    layout->addWidget(plotBox, kPlotShare);
    resize(kStartSize);

    connect(deleteRow_, &QPushButton::clicked, this, &SeriesWindow::deleteSelectedRows);
    // WidgetShortcut limits the key to the table's own focus: in the start and end fields Delete
    // still removes a character, not a row.
    connect(new QShortcut(QKeySequence::Delete, table_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, &SeriesWindow::deleteSelectedRows);
    connect(clear_, &QPushButton::clicked, this, &SeriesWindow::askAndClear);
    connect(copy, &QPushButton::clicked, this, &SeriesWindow::copyTable);
    connect(saveCsvButton, &QPushButton::clicked, this, [this] {
        askFileName(qs(windowTexts::saveCsv), qs(windowTexts::csvFile), qs(windowTexts::csvFileType), &SeriesWindow::saveCsv);
    });
    connect(savePlotButton, &QPushButton::clicked, this, [this] {
        askFileName(qs(windowTexts::savePlot), qs(windowTexts::plotFile), qs(windowTexts::plotFileType),
                    &SeriesWindow::savePlot);
    });
    connect(take, &QPushButton::clicked, this, &SeriesWindow::takeSeries);
    for (QLineEdit* edit : {start_, end_})
        connect(edit, &QLineEdit::returnPressed, this, &SeriesWindow::takeSeries);
    // activated comes only from the user's choice, not from setCurrentIndex(). That lets
    // choosePlot() set the axis boxes, and chooseAxes() the plot chooser, without calling each
    // other in a circle.
    connect(choice_, &QComboBox::activated, this, &SeriesWindow::choosePlot);
    connect(x_, &QComboBox::activated, this, &SeriesWindow::chooseAxes);
    connect(y_, &QComboBox::activated, this, &SeriesWindow::chooseAxes);
    // Slots run in the order they were connected. The model and the plot connected in their
    // constructors, so the table already has its new rows when showRows() reads the selection and
    // scrolls to the end.
    connect(&book_, &SeriesBook::changed, this, &SeriesWindow::showRows);
    connect(&book_, &SeriesBook::mergedFromElsewhere, message_, &QLabel::setText);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        deleteRow_->setEnabled(!rows.isEmpty());
        leaveOut_->setEnabled(!rows.isEmpty());
        // all_of is true for an empty list, so the check for a selection comes first; without it
        // the button would offer to take rows in when none is selected.
        const bool allOut = !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [this](const QModelIndex& i) {
            return book_.series().rows()[std::size_t(i.row())].leftOut;
        });
        leaveOut_->setText(qs(allOut ? windowTexts::takeIn : windowTexts::leaveOut));
    });
    connect(leaveOut_, &QPushButton::clicked, this, &SeriesWindow::toggleLeftOut);
    connect(throughOrigin_, &QCheckBox::toggled, this, [this](bool on) {
        book_.setFitShape(on ? sim::FitShape::ThroughOrigin : sim::FitShape::Free);
    });
    choosePlot(0);
    showRows();
}

void SeriesWindow::showRows()
{
    const std::size_t rows = book_.series().size();
    empty_->setVisible(rows == 0);
    clear_->setEnabled(rows > 0);
    // A model reset drops the selection without emitting selectionChanged, so the two buttons are
    // set here as well. Otherwise they would stay enabled with no row selected.
    deleteRow_->setEnabled(table_->selectionModel()->hasSelection());
    leaveOut_->setEnabled(table_->selectionModel()->hasSelection());
    rowCount_->setText(qs(sim::RowCountText(rows, CoreText::numberStyle())));
    // A message lasts until the next change of the rows. One that tells of a change must therefore
    // be set after changed has been emitted, or it is wiped here at once.
    message_->clear();
    // The newest row is the one to see.
    if (rows > 0)
        table_->scrollToBottom();
}

void SeriesWindow::showTakeHint(const QString& hint)
{
    takeHint_->setText(hint);
}

// The other sliders' settings are the form's, so the request names just the slider to move, its
// two ends and the number of rows. A start or end that is not a number goes along as NaN instead
// of stopping here, so that the reason is shown as a hint like the others.
void SeriesWindow::takeSeries()
{
    sim::SeriesRequest request;
    request.slider = sim::Slider(slider_->currentIndex());
    request.start = typedNumber(*start_);
    request.end = typedNumber(*end_);
    request.rows = rows_->value();
    emit seriesRequested(request);
}

void SeriesWindow::choosePlot(int choice)
{
    const auto& choices = sim::PlotChoices();
    // −1 and the index of "eigene Achsen", which equals choices.size(), both skip this block: the
    // axis boxes keep their entries, and chooseAxes() works from those.
    if (choice >= 0 && std::size_t(choice) < choices.size()) {
        const auto& axes = sim::PlotAxes();
        // The position of an axis in PlotAxes(), which is also its entry in the boxes. Each axis
        // of a ready plot must be in that list, because chooseAxes() uses the boxes' index without
        // checking it.
        const auto at = [&](const sim::PlotAxis& axis) {
            return int(std::find(axes.begin(), axes.end(), axis) - axes.begin());
        };
        x_->setCurrentIndex(at(choices[std::size_t(choice)].x));
        y_->setCurrentIndex(at(choices[std::size_t(choice)].y));
        choice_->setCurrentIndex(choice);
    }
    chooseAxes();
}

void SeriesWindow::chooseAxes()
{
    const auto& axes = sim::PlotAxes();
    const sim::PlotAxis x = axes[std::size_t(x_->currentIndex())];
    const sim::PlotAxis y = axes[std::size_t(y_->currentIndex())];
    // The ready choice these axes are, or "eigene Achsen".
    const auto& choices = sim::PlotChoices();
    // Where no ready plot has this pair, find_if gives the end, whose distance from the start is
    // choices.size(), the entry "eigene Achsen". The order counts: the same two axes swapped are
    // another pair.
    const auto ready = std::find_if(choices.begin(), choices.end(), [&](const sim::PlotChoice& c) {
        return c.x == x && c.y == y;
    });
    choice_->setCurrentIndex(int(ready - choices.begin()));
    plot_->setAxes(x, y);
}

void SeriesWindow::deleteSelectedRows()
{
    // The row numbers are copied out before anything is removed, because the model reset that
    // follows a change clears the selection and makes its indexes invalid.
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows << index.row();
    // From the last, so the indexes of the others stay.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // With rows 1 and 3 selected, 3 goes first and then 1. The other way round, the old row 3
    // would have become row 2 by its turn, and its neighbour would be removed.
    for (int row : std::as_const(rows))
        book_.removeRow(std::size_t(row));
}

// Decides once for all selected rows, before the first one changes. With row 2 left out and row 5
// in the fit, allOut is false and both are left out; the next toggle finds both out and takes both
// in. Selecting the rows again at the end also emits selectionChanged, which sets the button's
// caption for that next toggle.
void SeriesWindow::toggleLeftOut()
{
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows << index.row();
    const bool allOut = std::all_of(rows.begin(), rows.end(),
                                    [this](int row) { return book_.series().rows()[std::size_t(row)].leftOut; });
    for (int row : std::as_const(rows))
        book_.setLeftOut(std::size_t(row), !allOut);
    // The table is shown anew: the same rows stay chosen, for the next toggle.
    for (int row : std::as_const(rows))
        table_->selectionModel()->select(model_->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void SeriesWindow::askAndClear()
{
    if (book_.series().empty())
        return;
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         qs(sim::ClearQuestionText(book_.series().size(), CoreText::numberStyle())), QMessageBox::NoButton,
                         this);
    QPushButton* yes = question.addButton(qs(windowTexts::clearYes), QMessageBox::DestructiveRole);
    QPushButton* no = question.addButton(qs(windowTexts::clearNo), QMessageBox::RejectRole);
    // Enter on the freshly opened question keeps the rows.
    question.setDefaultButton(no);
    question.exec();
    // Only a press on the deleting button clears the series; Escape or closing the question counts
    // as a no.
    if (question.clickedButton() == yes)
        book_.clear();
}

void SeriesWindow::copyTable()
{
    QGuiApplication::clipboard()->setText(qs(sim::SeriesTabText(book_.series())));
    message_->setText(qs(windowTexts::copied));
}

// Returns at once; the dialog stays open by itself and deletes itself when closed. saveTo runs
// only when a file was chosen, so cancelling writes nothing. Its result is not needed here, since
// save() reports a failure itself. The suffix of the proposed name is added to a typed name that
// has none.
void SeriesWindow::askFileName(const QString& title, const QString& name, const QString& type,
                               bool (SeriesWindow::*saveTo)(const QString&))
{
    auto* dialog = new QFileDialog(this, title, QDir(documentsFolder()).filePath(name), type);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QFileInfo(name).suffix());
    connect(dialog, &QFileDialog::fileSelected, this, [this, saveTo](const QString& file) { (this->*saveTo)(file); });
    dialog->open();
}

bool SeriesWindow::saveCsv(const QString& fileName)
{
    const std::string csv = sim::SeriesCsv(book_.series());
    return save(fileName, QByteArray(csv.data(), qsizetype(csv.size())));
}

bool SeriesWindow::savePlot(const QString& fileName)
{
    // The picture is grabbed from the widget at its present size, so a larger window gives a
    // larger image.
    return save(fileName, encodePng(plot_->picture()));
}

bool SeriesWindow::save(const QString& fileName, const QByteArray& bytes)
{
    // Empty bytes count as a failure and never reach saveWholeFile(), so a file already standing
    // under that name is not replaced by an empty one. An empty optional means the file was
    // written.
    const std::optional<QString> problem = bytes.isEmpty() ? qs(texts::file::notWritten) : saveWholeFile(fileName, bytes);
    // Name and reason go into one arg() call, which fills both places in a single pass: a "%2"
    // inside the file's name stays as it is.
    if (problem)
        showWarning(qs(windowTexts::saveFailed).arg(QDir::toNativeSeparators(fileName), *problem));
    return !problem;
}

// Not modal: the message waits beside the window until it is read.
void SeriesWindow::showWarning(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    // No member keeps the box, so it deletes itself once closed; if the window goes first, the box
    // goes with it as its child.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
