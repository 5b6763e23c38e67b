// Resource ids of the object property pages (used by properties.rc and the code).
#pragma once

// Pages of the object property sheet.
#define IDD_LINE_PROPERTY 140
#define IDD_ELLIPSE_PROPERTY 141
#define IDD_RECTANGLE_PROPERTY 142
#define IDD_IMAGE_PROPERTY 143
#define IDD_FONT_PROPERTY 144
#define IDD_TEXT_PROPERTY 146
#define IDD_BARCODE_PROPERTY 147
#define IDD_READABLE_PROPERTY 148
#define IDD_POSITION_PROPERTY 149
#define IDD_REGULAR_PROPERTY 150
#define IDD_DATASOURCE_PROPERTY 218
#define IDD_COUNTER_PAGE 431
// The substring editor page and the kind templates it builds into its area.
#define IDD_SUBSTRING_EDITOR 222
#define IDD_KIND_SCREEN 221
#define IDD_KIND_DATABASE 223
#define IDD_KIND_DATE 224
#define IDD_KIND_TIME 225
#define IDD_KIND_LABEL_STRING 226

// The barcode and readable pages' option areas and their controls. Included by a relative path:
// the resource compiler reads it too.
#include "../barcode/OptionAreaIds.h"
