/*
 * Shows a fixed-size font picker over a state object that it holds as a member. Category clicks,
 * typed text and chosen rows go into the state; its changed signal runs refresh(), which updates
 * the controls and refills the list model. The model carries the rows of every kind, and a
 * delegate measures and paints them, reading the current selection from the state at paint time.
 * Showing and hiding the widget is passed on to the state as well.
 */
#include "assets/ui/CreatorFontBrowser.h"

#include "assets/GraphicFonts.h"
#include "platform/text/FontRegistry.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

using Entry = CreatorFontBrowserState::Entry;
using Kind = Entry::Kind;

// The kind travels as an int and decides how a row is measured, painted and clicked. The name role
// holds the font's raw name, which is what gets compared and chosen, while the display role holds
// a readable one.
constexpr int kindRole = Qt::UserRole;
constexpr int nameRole = Qt::UserRole + 1;

constexpr int facePixels = 18;
// The paddings are used both in sizeHint() and in paint(). A change made in only one of them would
// cut text off or leave gaps.
constexpr int rowPadding = 8;
constexpr int rowMinimumHeight = 38;
constexpr int rowRadius = 6;
constexpr int checkSize = 14;
constexpr int messagePadding = 12;
constexpr int footerPadding = 8;

QColor accentAt(double opacity)
{
    QColor colour = AppStyle::colors().accent;
    colour.setAlphaF(float(opacity));
    return colour;
}

// Draws each row of the list: fonts in their own face, the heading, the divider, the empty state
// and the footer. Faces and elided names are kept per name.
class FontRowDelegate final : public QStyledItemDelegate {
public:
    // The state is read while painting, so the model needs no role for the chosen font.
    FontRowDelegate(const CreatorFontBrowserState& state, QObject* parent)
        : QStyledItemDelegate(parent), m_state(state)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option may come without a width. Wrapped rows need a finite one to work out their
        // height, so a value derived from the browser's fixed width steps in.
        const int width = option.rect.width() > 0 ? option.rect.width() : CreatorFontBrowser::fixedSize.width() - 32;
        switch (Kind(index.data(kindRole).toInt())) {
        case Kind::font:
            // Tall faces get a taller row: a font height of 20 gives 36 and is raised to the
            // minimum of 38, while a height of 30 gives 46.
            return {width, std::max(rowMinimumHeight, QFontMetrics(face(index.data(nameRole).toString())).height() + 2 * rowPadding)};
        case Kind::heading:
            return {width, QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height() + 8};
        case Kind::divider:
            return {width, 9};
        case Kind::message: {
            // The 1000 px only give the text room to wrap; the height used is that of the returned
            // rectangle. The width less the padding has to match the one in paint(), or the lines
            // would break differently there.
            const QRect text = QFontMetrics(option.font).boundingRect(QRect(0, 0, width - 2 * rowPadding, 1000),
                                                                       Qt::TextWordWrap, index.data().toString());
            return {width, text.height() + 2 * messagePadding};
        }
        case Kind::footer: {
            const QRect text = QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption))
                                   .boundingRect(QRect(0, 0, width - 2 * footerPadding, 1000), Qt::TextWordWrap,
                                                 index.data().toString());
            return {width, text.height() + 2 * footerPadding};
        }
        }
        return {width, rowMinimumHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppStyle::Colors& colors = AppStyle::colors();
        const QRect rect = option.rect;
        // Each kind sets its own font and pen, and the painter is shared with the rows drawn next,
        // so its state is put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        switch (Kind(index.data(kindRole).toInt())) {
        case Kind::font: {
            const QString name = index.data(nameRole).toString();
            const bool chosen = name == m_state.selection();
            const bool hovered = option.state & QStyle::State_MouseOver;
            if (chosen || hovered || (option.state & QStyle::State_HasFocus)) {
                QPainterPath shape;
                shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), rowRadius, rowRadius);
                // The chosen row keeps the stronger tint even under the mouse; hover or focus
                // alone gives the weaker one.
                painter->fillPath(shape, chosen ? accentAt(0.12) : accentAt(0.06));
            }
            QRect text = rect.adjusted(rowPadding, 0, -rowPadding, 0);
            if (chosen) {
                // QRect::right() is the last pixel inside the rectangle, hence the + 1. With text
                // from 8 to 207 the tick covers 194 to 207, and the name then ends at 190, which
                // leaves three free pixels between them.
                const QRect check(text.right() - checkSize + 1, rect.center().y() - checkSize / 2, checkSize, checkSize);
                SymbolIcons::icon(QStringLiteral("checkmark"), checkSize, colors.accent).paint(painter, check);
                text.setRight(check.left() - 4);
            }
            painter->setFont(face(name));
            painter->setPen(colors.text);
            // Elided for the width that is left, so a chosen font's name may be cut shorter to
            // make room for the tick.
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, elided(name, text.width()));
            break;
        }
        case Kind::heading:
            painter->setFont(AppStyle::font(AppStyle::TextStyle::caption));
            painter->setPen(colors.secondaryText);
            painter->drawText(rect.adjusted(rowPadding, 0, -rowPadding, 0), Qt::AlignLeft | Qt::AlignBottom,
                              index.data().toString());
            break;
        case Kind::divider:
            painter->setPen(colors.separator);
            // The half pixel centres the thin line on one pixel row; with antialiasing on, it
            // would otherwise blur across two.
            painter->drawLine(QPointF(rect.left(), rect.center().y() + 0.5), QPointF(rect.right(), rect.center().y() + 0.5));
            break;
        case Kind::message:
            painter->setPen(colors.secondaryText);
            painter->drawText(rect.adjusted(rowPadding, messagePadding, -rowPadding, -messagePadding),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, index.data().toString());
            break;
        case Kind::footer:
            painter->setFont(AppStyle::font(AppStyle::TextStyle::caption));
            painter->setPen(colors.secondaryText);
            painter->drawText(rect.adjusted(footerPadding, footerPadding, -footerPadding, -footerPadding),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, index.data().toString());
            break;
        }
        painter->restore();
    }

private:
    // The face of the name at the row size; the application font while the face is missing.
    const QFont& face(const QString& name) const
    {
        // Looked up once per name, since both measuring and painting ask for it. The returned
        // reference points into the hash and may become invalid when another face is inserted, so
        // callers use it at once.
        auto found = m_faces.find(name);
        if (found == m_faces.end()) {
            QFont font = FontRegistry::shared().font(name).value_or(QApplication::font());
            // Overrides whatever size the font came with, so all names are drawn at the same pixel
            // size.
            font.setPixelSize(facePixels);
            found = m_faces.insert(name, font);
        }
        return *found;
    }

    const QString& elided(const QString& name, int width) const
    {
        // A new entry starts with width -1, so its first use computes the text. One width is kept
        // per name: when the tick narrows a row from 200 to 183 px, the text is computed again and
        // replaces the old one. The reference survives the call to face(), which inserts into the
        // other hash only.
        Elided& cached = m_elided[name];
        if (cached.width != width) {
            cached.width = width;
            cached.text = QFontMetrics(face(name)).elidedText(GraphicFonts::displayName(name), Qt::ElideMiddle, width);
        }
        return cached.text;
    }

    struct Elided {
        int width = -1;
        QString text;
    };

    const CreatorFontBrowserState& m_state;
    // Mutable because sizeHint() and paint() are const and fill the caches as they go.
    mutable QHash<QString, QFont> m_faces;
    mutable QHash<QString, Elided> m_elided;
};

} // namespace

// The rows of the state's list.
class CreatorFontBrowser::Model final : public QAbstractListModel {
public:
    explicit Model(QObject* parent) : QAbstractListModel(parent) {}

    void setEntries(QList<Entry> entries)
    {
        // The whole list is replaced at once, without working out which rows differ. A reset makes
        // the view drop its current item and draw all rows afresh.
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid or outdated index gets an empty value, which the delegate would read as kind
        // 0 and an empty name.
        if (!index.isValid() || index.row() >= m_entries.size())
            return {};
        const Entry& entry = m_entries[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            // An entry's text is a raw font name in font rows and the finished wording in the
            // others, so only the former is converted.
            return entry.kind == Kind::font ? GraphicFonts::displayName(entry.text) : entry.text;
        case Qt::AccessibleTextRole:
            return entry.kind == Kind::font ? QStringLiteral("Use font ") + GraphicFonts::displayName(entry.text) : entry.text;
        case kindRole:
            return int(entry.kind);
        case nameRole:
            return entry.kind == Kind::font ? entry.text : QString();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Headings, dividers, messages and the footer are disabled, so keyboard navigation passes
        // over them and they cannot become the current item.
        if (!index.isValid() || index.row() >= m_entries.size() || m_entries[index.row()].kind != Kind::font)
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    QList<Entry> m_entries;
};

CreatorFontBrowser::CreatorFontBrowser(EditorBinding<QString> selection, std::function<void()> onSettings,
                                       std::function<void()> onTextStyles, CreatorFontSource source, QWidget* parent)
    : QFrame(parent), m_state(std::move(selection), std::move(source))
{
    setFixedSize(fixedSize);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    // Created without a parent, like most widgets below; the layout hands them to this frame when
    // they are added.
    auto* title = new QLabel(CreatorFontBrowserState::title);
    title->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::headline);
    header->addWidget(title);
    header->addStretch();
    m_settings = new QPushButton(CreatorFontBrowserState::settingsTitle);
    AppStyle::setTextStyle(m_settings, AppStyle::TextStyle::footnote);
    connect(m_settings, &QPushButton::clicked, this, [onSettings = std::move(onSettings)] {
        // The settings button is shown in either case, and without a callback a click does
        // nothing. The text styles button below is created only when its callback is given.
        if (onSettings)
            onSettings();
    });
    header->addWidget(m_settings);
    column->addLayout(header);

    if (onTextStyles) {
        // Qt takes a single ampersand in button text as a shortcut marker, so "A & B" has to be
        // passed as "A && B" to show correctly. The accessible name takes the title unchanged.
        m_textStyles = new QPushButton(SymbolIcons::icon(QStringLiteral("textformat.abc"), 14),
                                       QString(CreatorFontBrowserState::textStylesTitle).replace(QLatin1Char('&'), QStringLiteral("&&")));
        m_textStyles->setAccessibleName(CreatorFontBrowserState::textStylesTitle);
        AppStyle::setTextStyle(m_textStyles, AppStyle::TextStyle::footnote);
        connect(m_textStyles, &QPushButton::clicked, this, std::move(onTextStyles));
        column->addWidget(m_textStyles, 0, Qt::AlignLeft);
    }

    m_picker = new QWidget;
    m_picker->setAccessibleName(QStringLiteral("Category"));
    auto* segments = new QHBoxLayout(m_picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    // A button is made for every category, and refresh() hides those the state does not offer. The
    // category's number serves as the button id, so a click can be turned back into a category.
    for (const CreatorFontCategory category : allCases<CreatorFontCategory>()) {
        auto* segment = new QPushButton(CreatorFontCategories::title(category));
        segment->setCheckable(true);
        segment->setAutoExclusive(true); // read as a radio button
        segment->setProperty("segment", true);
        segment->setProperty("compact", true);
        AppStyle::setTextStyle(segment, AppStyle::TextStyle::footnote);
        segments->addWidget(segment, 1);
        m_segments->addButton(segment, int(category));
    }
    connect(m_segments, &QButtonGroup::idClicked, this,
            [this](int id) { m_state.setCategory(CreatorFontCategory(id)); });
    column->addWidget(m_picker);

    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_state.setSearch(text); });
    column->addWidget(m_search);

    m_model = new Model(this);
    m_list = new QListView;
    m_list->setModel(m_model);
    // setItemDelegate() does not take ownership, so the list is made the delegate's parent to free
    // it.
    m_list->setItemDelegate(new FontRowDelegate(m_state, m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, mouse moves arrive only while a button is held, and the hover tint would
    // not follow the pointer.
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(1);
    m_list->setAccessibleName(QStringLiteral("Fonts"));
    // Shared by mouse clicks and keyboard activation. The kind is checked first, because the other
    // rows have an empty name that must not be chosen.
    const auto choose = [this](const QModelIndex& index) {
        if (index.data(kindRole).toInt() == int(Kind::font))
            m_state.choose(index.data(nameRole).toString());
    };
    connect(m_list, &QListView::clicked, this, choose);
    connect(m_list, &QListView::activated, this, choose);
    column->addWidget(m_list, 1);

    // Connected before the first refresh(), which fills the controls that were created blank.
    connect(&m_state, &CreatorFontBrowserState::changed, this, &CreatorFontBrowser::refresh);
    refresh();
}

QPushButton* CreatorFontBrowser::categoryButton(CreatorFontCategory category) const
{
    // An id without a button gives null, and qobject_cast passes that on.
    return qobject_cast<QPushButton*>(m_segments->button(int(category)));
}

void CreatorFontBrowser::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Called on each show and matched by disappear() on each hide, so the state knows when the
    // list is on screen.
    m_state.appear();
}

void CreatorFontBrowser::hideEvent(QHideEvent* event)
{
    m_state.disappear();
    QFrame::hideEvent(event);
}

void CreatorFontBrowser::refresh()
{
    const QList<CreatorFontCategory>& categories = m_state.categories();
    // With no categories to offer, the picker and the search field both go, and the list alone
    // shows what the state's entries say.
    m_picker->setVisible(!categories.isEmpty());
    m_search->setVisible(!categories.isEmpty());
    for (const CreatorFontCategory category : allCases<CreatorFontCategory>()) {
        // Never null, since the constructor made one button for each value of the same
        // enumeration.
        QAbstractButton* segment = m_segments->button(int(category));
        segment->setVisible(categories.contains(category));
        segment->setChecked(category == m_state.category());
    }
    // Writing an equal text would still move the cursor while the user types, so only a real
    // difference is written. The blocker keeps the field from reporting that write as a change.
    if (m_search->text() != m_state.search()) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(m_state.search());
    }
    m_search->setPlaceholderText(m_state.searchPlaceholder());
    m_search->setAccessibleName(m_state.searchPlaceholder());
    // Runs on every change, a new selection included; the model reset is what makes the rows
    // repaint and the tick move.
    m_model->setEntries(m_state.entries());
    // Shown again after an opening found categories: placed before the popover draws.
    layout()->activate();
}
