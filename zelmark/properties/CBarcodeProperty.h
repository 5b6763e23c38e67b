#pragma once
// The "Barcode" page: the symbology of the barcodes, their size group (module width by printer
// dots, the density in characters per millimetre it gives, the wide-to-narrow ratio, the bar
// height) and an option area built at run time from the chosen symbology's template. Choosing a
// two-dimensional symbology takes the Readable and Font tabs out of the sheet; a linear one puts
// them back. Objects change only on OK: mode 0 replaces the document's default barcode by one of
// the chosen symbology, mode 1 changes the symbology of the selected barcodes.
#include <array>
#include <string>
#include <vector>

#include "zelmark/model/CClassFactory.h"
#include "zelmark/properties/CPropertyPage.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zelmark {

class CBarcodeBase;
class CCtrlBarcode;
class CLineNumberEdit;

namespace options {
enum class Fill;
struct Hold;
struct SymbologyOptions;
} // namespace options

class CBarcodeProperty : public CPropertyPage {
public:
    enum Control {
        IDC_SYMBOLOGY = 1027,
        IDC_SIZE_GROUP = 1028,
        IDC_OPTIONS = 1029,
        IDC_SIZE = 1033,
        IDC_DENSITY = 1034,
        IDC_RATIO = 1035,
        IDC_HEIGHT = 1036,
        IDC_SIZE_SPIN = 1039,
        IDC_DENSITY_SPIN = 1041,
        IDC_SIZE_LABEL = 1127,
        IDC_DENSITY_LABEL = 1128,
        IDC_RATIO_LABEL = 1129,
        IDC_HEIGHT_LABEL = 1130,
    };
    static constexpr int kModuleSizes = 50;
    static constexpr int kTypes = 24;

    CBarcodeProperty();
    ~CBarcodeProperty() override;

    int page_kind() const override { return kBarcode; }
    int controller_kind() const override { return 4; }
    int apply(CCommand* step) override;

    // ---- Size group (module size and density) ----------------------------------------------------
    // Module width k (0-49) = (k + 1) x the dot size, "%.3f".
    int fill_module_sizes(double dot_mm);
    const std::string& module_size(int k) const { return m_module_sizes[std::size_t(k)]; }
    // 1 / (a x + b x r) by type; 0 for a type without a formula; status 0x3000F for |x| < 0.01.
    static int compute_density(double* out, double module_mm, double ratio, int type);
    // The ratio a ratio-list text stands for: 3.0 for the translated "Auto", else its number, at
    // least 1.0.
    static int parse_ratio(double* out, const std::string& text);
    // The ratio list entry of a ratio: 1-11 for 2.0-3.0 (tenths truncated), else 0.
    static int ratio_entry(double ratio);
    // The row of a type in the option-template table; `out` is left for an unknown type.
    static int find_type_row(int* out, int type);
    // The option template of a type (-1 outside 0-23).
    static int option_template(int type);
    static bool is_two_dimensional(int type);
    void fill_size_from_object(CBarcodeBase* barcode);
    void fill_size_from_selection();

    // ---- Options --------------------------------------------------------------------------------
    void fill_options_from_object(CBarcodeBase* barcode);
    void fill_options_from_selection();
    // Builds the template of the type at list row `index` and sets its defaults.
    void show_default_options(int index);
    void write_options_to_object(CBarcodeBase* barcode);
    void write_size_to_object(CBarcodeBase* barcode);

    // ---- Symbology --------------------------------------------------------------------------------
    int get_symbology(int* out) const {
        *out = m_current_type;
        return 0;
    }
    // The user picks the list entry `index`.
    void choose_symbology(int index);
    bool keeps_pages() const { return m_keep_pages != 0; }
    int options_shown() const { return m_options_shown; }
    // The barcode made for a newly chosen symbology of the default object; null otherwise.
    CBarcodeBase* replacement() const { return m_replacement; }

    // ---- Controls ---------------------------------------------------------------------------------
    QComboBox* symbology_list() const { return m_symbology; }
    QComboBox* ratio_list() const { return m_ratio; }
    QWidget* size_edit() const { return m_size; }
    QWidget* density_edit() const { return m_density; }
    CLineNumberEdit* height_edit() const { return m_height; }
    QSpinBox* size_spin() const { return m_size_spin; }
    QSpinBox* density_spin() const { return m_density_spin; }
    // A control of the option area, or null.
    QWidget* option(int id) const;
    QComboBox* option_list(int id) const;
    QAbstractButton* option_box(int id) const;
    int shown_template() const { return m_template_shown; }
    // The add-on pattern or check type read from the barcode shown (-1: none).
    int remembered_choice() const { return m_remembered_choice; }

    // Handlers (the user's actions).
    void on_size_spin(int position);
    // A module width typed into the size box: the density follows, and the spins.
    void on_size_typed();
    void on_density_spin(int position);
    void on_ratio_changed();
    void on_height_update();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnDestroyWindow() override;
    // Up and Down in the size box step its spin.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    CCtrlBarcode* barcodes() const;
    // Deletes the option controls and builds those of a template.
    void build_options(int template_id);
    void connect_options();
    void on_option_clicked(int id);
    void on_option_selected(int id);
    void on_option_edited(int id);
    // Runs the rule of the shown symbology's control `id` that the user changed.
    void run_change_rule(int id);
    void update_density_from(const std::string& size_text);
    void show_density(double density);
    std::string mm() const;

    // Parts of the fills and defaults.
    void fill_option_lists(const options::SymbologyOptions& symbology);
    void show_size_rule(const options::SymbologyOptions& symbology, options::Fill fill);
    void size_group_off(int height_rule);
    void no_ratio(bool entry_zero);
    void disable_2d_size_group(bool module_too, bool defaults);
    void hold_rule(int id, int hold, const char* held_height);
    void hold_rule_of(const options::Hold& hold, const std::vector<CBarcodeBase*>& barcodes);

    std::array<std::string, kModuleSizes> m_module_sizes;
    CClassFactory m_factory;
    int m_options_shown = 1;
    int m_current_type = -1;
    int m_keep_pages = 1;
    int m_remembered_choice = -1;
    int m_template_shown = -1;
    // The options of the symbology the option area shows, or null.
    const options::SymbologyOptions* m_options_of_shown = nullptr;
    CBarcodeBase* m_replacement = nullptr;

    QComboBox* m_symbology = nullptr;
    QComboBox* m_ratio = nullptr;
    QWidget* m_size = nullptr;
    QWidget* m_density = nullptr;
    CLineNumberEdit* m_height = nullptr;
    QSpinBox* m_size_spin = nullptr;
    QSpinBox* m_density_spin = nullptr;
};

} // namespace zelmark
