/*
 * Builds the placeholder page: a grey caption covering the whole page names the page id and, once
 * devices are handed over, their count. The customization and anti-theft slots also get a Back
 * button that asks for the devices page.
 */
#include "ui/pages/CEmptyPageDlg.h"

#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/WindowTranslation.h"

namespace lumicord {

CEmptyPageDlg::CEmptyPageDlg(PageId pageId, QWidget* parent)
    : CTDialog(static_cast<int>(pageId), parent), m_pageId(pageId),
      m_caption(new CTStaticGdiplus(this)) {
    TranslateWindow(this);
    SetFill(ApplicationSettings().childBkColor);
    // Covering the whole page makes the centred text sit in the page's middle.
    m_caption->setGeometry(rect());
    m_caption->SetFont(16, 400, false, false, QStringLiteral("Microsoft YaHei"), false);
    m_caption->SetTextColor(MakeColorRef(128, 128, 128));
    m_caption->SetAlignment(kStaticCentre);
    ShowCaption();
    if (pageId == PageId::Customization || pageId == PageId::AntiTheft) {
        const CSkinPaths& skin = ApplicationSkinPaths();
        m_back = new CTButtonPicture(this);
        m_back->setText(QStringLiteral("Back"));
        // The button is 80 by 27, centred across the page and 48 above its bottom edge; on a page
        // 800 wide, x is 360.
        m_back->setGeometry((width() - 80) / 2, height() - 48, 80, 27);
        m_back->SetImages(SkinFile(skin.applyBtnNormal), SkinFile(skin.applyBtnOver),
                          SkinFile(skin.applyBtnDown), SkinFile(skin.applyBtnDisable));
        m_back->SetFontHeight(17);
        connect(m_back, &QPushButton::clicked, this,
                [this] { emit pageRequested(PageId::Devices); });
    }
    SetRoundCorners(this, rect());
}

void CEmptyPageDlg::SetSelectedDevices(const std::vector<std::string>& macs) {
    m_selected = macs;
    ShowCaption();
}

void CEmptyPageDlg::ShowCaption() {
    // Three handed-over devices on page 162 show "Page 162" above "3 devices handed over".
    QString text = QStringLiteral("Page %1").arg(static_cast<int>(m_pageId));
    if (!m_selected.empty())
        text += QStringLiteral("\n%1 devices handed over").arg(m_selected.size());
    m_caption->SetText(text);
}

} // namespace lumicord
