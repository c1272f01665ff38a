#pragma once
// The Pointing window: where to point the antenna at each satellite (true
// and magnetic azimuth, elevation, the feed's skew, the slant range), how
// well the pair suits a calibration, a sky plot of the visible arc, and the
// check of a calibration on a third satellite. It reads the site and the
// satellites from the form and keeps entries of its own. Beside them, the
// Sun now and each satellite's shadow times today, kept up to date each
// second, for true north without a compass.

#include "platform/Dialog.h"
#include "ui/model/PointingEntries.h"

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QTimer;
class SkyPlot;

class CPointingDlg : public CDialog, public PointingValues {
  public:
    explicit CPointingDlg(CDialog* parent = nullptr);
    ~CPointingDlg() override;

    void TransferFields(CFieldTransfer& fx) override;
    /// Writes the entries and shows the values for the form's satellites.
    bool OnInitDialog() override;
    /// Reads the window's own entries with their checks and shows the values.
    void OnCalculate();

    /// Where the magnetic model is looked for: beside the installed share
    /// folder of the running executable, unless a test has said otherwise.
    static std::filesystem::path MagneticModelFolder();
    static void SetMagneticModelFolder(const std::filesystem::path& folder);

    /// The clock of the Sun section: the instant now, POSIX seconds (UTC),
    /// and the local time's offset from UTC at an instant, seconds east.
    /// The system's clock and time zone, unless a test has pinned them;
    /// empty functions restore those.
    static void SetClock(std::function<std::int64_t()> nowUtcSeconds,
                         std::function<int(std::int64_t)> localOffsetAt);
    /// Shows the Sun section anew, as the window does on each second while
    /// it is open (its timer is named "sunSecond").
    void OnSunSecond();

    // The fields (PointingValues): from the form, before DoModal, and the
    // window's own entries.

  protected:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap messageMap;

  private:
    void ShowValues();
    void StartSunTimer();
    SkyPlot* m_pSkyPlot = nullptr; ///< paints the sky plot's box; owned by it
    /// Owned by the window's widget, which each run of the window makes
    /// anew, so the pointer empties itself when the widget goes.
    QPointer<QTimer> m_pSunTimer;
};
