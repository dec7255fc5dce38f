// The frame of Wrenlet's main window without the program: the menu bar with
// its five menus, the detail pane's widgets, the two report-style lists in a
// tab widget, the compose bar, the status bar, Japanese captions in the list
// font the program picks. No settings, models or requests. The start-up
// benchmarks measure Wrenlet against it.
#pragma once

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace bareFrame {

// The settings name a Windows face; the program puts the installed Japanese
// fonts in for it.
inline QFont listFont()
{
    const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    if (!QFontDatabase::hasFamily(face))
        QFont::insertSubstitutions(face, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                          QStringLiteral("TakaoPGothic")});
    QFont font;
    font.setFamily(face);
    return font;
}

inline QTreeView *reportList(QStandardItemModel *model, const QFont &font)
{
    auto *list = new QTreeView;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setModel(model);
    list->setFont(font);
    return list;
}

inline void build(QMainWindow &window)
{
    window.resize(360, 480);
    const QFont font = listFont();

    for (const char *caption : {"ファイル(&F)", "編集(&E)", "操作(&D)", "移動(&M)", "ヘルプ(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(caption))->addAction(QStringLiteral("終了(&X)"));

    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *splitter = new QSplitter(Qt::Vertical);
    column->addWidget(splitter, 1);

    auto *detail = new QWidget;
    detail->setMinimumHeight(82);
    auto *iconFrame = new QFrame(detail);
    iconFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    iconFrame->setGeometry(0, 4, 79, 79);
    auto *icon = new QLabel(iconFrame);
    icon->setGeometry(2, 2, 75, 75);
    auto *name = new QLineEdit(detail);
    name->setReadOnly(true);
    name->setFrame(false);
    name->setGeometry(84, 4, 121, 20);
    name->setFont(font);
    auto *time = new QLabel(detail);
    time->setGeometry(148, 12, 185, 12);
    auto *text = new QTextEdit(detail);
    text->setFrameShape(QFrame::NoFrame);
    text->setGeometry(84, 24, 249, 53);
    text->setFont(font);
    splitter->addWidget(detail);

    auto *model = new QStandardItemModel(0, 2, &window);
    model->setHorizontalHeaderLabels({QStringLiteral("名前"), QStringLiteral("発言")});
    auto *tabs = new QTabWidget;
    tabs->addTab(reportList(model, font), QStringLiteral("タイムライン"));
    tabs->addTab(reportList(model, font), QStringLiteral("メッセージ"));
    splitter->addWidget(tabs);
    splitter->setSizes({82, 328});

    // The compose bar, placed as the program places it.
    auto *compose = new QWidget;
    compose->setFixedHeight(96);
    int x = 8;
    for (const char *caption : {"D", "B", "T", "G", "N", "P"}) {
        (new QPushButton(QString::fromLatin1(caption), compose))->setGeometry(x, 8, 21, 21);
        x += 24;
    }
    auto *post = new QLineEdit(compose);
    post->setGeometry(8, 36, 257, 20);
    post->setFont(font);
    (new QLabel(QStringLiteral("0"), compose))->setGeometry(266, 39, 25, 13);
    (new QPushButton(QStringLiteral("更新"), compose))->setGeometry(297, 34, 45, 53);
    (new QComboBox(compose))->setGeometry(8, 68, 177, 20);
    (new QPushButton(QStringLiteral("タグ追加"), compose))->setGeometry(192, 68, 75, 21);
    column->addWidget(compose);
    window.setCentralWidget(central);

    auto *status = new QLabel;
    status->setFixedWidth(200);
    window.statusBar()->addWidget(status);

}

} // namespace bareFrame
