#include "FormLook.h"

#include <QApplication>
#include <QChildEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

void ApplyPixelFonts(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    const QVariant size = widget->property("FontPixelSize");
    if (!size.isValid()) continue;
    QFont font = widget->font();
    font.setPixelSize(size.toInt());
    widget->setFont(font);
  }
}

void FitLabels(QWidget* root) {
  for (QLabel* label : root->findChildren<QLabel*>())
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

namespace {

// The style of the widgets that keep their look while disabled: it draws
// them with the options of an enabled widget. Styles draw more than colours
// differently when disabled (Fusion lightens frames), so a palette alone does
// not do it.
class KeepLookStyle : public QProxyStyle {
 public:
  explicit KeepLookStyle(QStyle* base) : QProxyStyle(base) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    AsEnabled guard(option, widget);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    AsEnabled guard(option, widget);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    AsEnabled guard(option, widget);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  // Marks the caller's option enabled for one drawing call. The option
  // stays the caller's object, so that the style still sees its real type.
  class AsEnabled {
   public:
    AsEnabled(const QStyleOption* option, const QWidget* widget)
        : option_(widget && !widget->isEnabled() && option ? const_cast<QStyleOption*>(option)
                                                           : nullptr) {
      if (!option_) return;
      state_ = option_->state;
      group_ = option_->palette.currentColorGroup();
      option_->state |= QStyle::State_Enabled;
      option_->palette.setCurrentColorGroup(QPalette::Active);
    }
    ~AsEnabled() {
      if (!option_) return;
      option_->state = state_;
      option_->palette.setCurrentColorGroup(group_);
    }
    AsEnabled(const AsEnabled&) = delete;
    AsEnabled& operator=(const AsEnabled&) = delete;

   private:
    QStyleOption* option_;
    QStyle::State state_;
    QPalette::ColorGroup group_ = QPalette::Active;
  };
};

// Gives kept widgets, and children added to them later, the kept style.
class KeepLookFilter : public QObject {
 public:
  explicit KeepLookFilter(QObject* parent) : QObject(parent) {}

  void Keep(QWidget* widget) {
    if (!style_ || style_->baseStyle()->name() != QApplication::style()->name()) {
      style_ = new KeepLookStyle(QStyleFactory::create(QApplication::style()->name()));
      style_->setParent(this);
    }
    widget->setStyle(style_);
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Keep(child);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType() && watched->isWidgetType()) Keep(static_cast<QWidget*>(child));
    }
    return false;
  }

 private:
  QPointer<KeepLookStyle> style_;
};

}  // namespace

void KeepLookWhenDisabled(QWidget* widget) {
  QPalette palette = widget->palette();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    if (r == QPalette::NoRole) continue;
    palette.setBrush(QPalette::Disabled, r, palette.brush(QPalette::Active, r));
  }
  widget->setPalette(palette);
  static QPointer<KeepLookFilter> filter;
  if (!filter) filter = new KeepLookFilter(QCoreApplication::instance());
  filter->Keep(widget);
}

void FrameThroughTitle(QGroupBox* box) {
  // Only the box itself takes this style; its contents keep their own.
  static QPointer<QStyle> classic;
  if (!classic) {
    classic = QStyleFactory::create(QStringLiteral("Windows"));
    if (!classic) return;
    classic->setParent(QCoreApplication::instance());
  }
  box->setStyle(classic);
}
