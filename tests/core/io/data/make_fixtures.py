# Fixture workbooks as other programs write them: openpyxl (sheet parts named by absolute
# paths, inline strings) and a plain OpenDocument file. Run: python3 make_fixtures.py DIR
import sys, zipfile, openpyxl
out = sys.argv[1]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "物品"
ws.append(["物品编号", "物品名称", "规格", "条码", "售价", "产品描述"])
ws.append(["00012", "螺丝钉𠀋", "M6", "6901234", 12.5, " 两端 空格 "])
ws.append(["A-2", "垫片", None, None, 100, None])
ws.append([None, None, True, None, -0.25])
ws2 = wb.create_sheet("other")
ws2["A1"] = "not read"
wb.save(out + "/openpyxl_goods.xlsx")
# The same workbook with its first sheet's part missing from the package.
with zipfile.ZipFile(out + "/openpyxl_goods.xlsx") as src, \
     zipfile.ZipFile(out + "/missing_sheet.xlsx", "w", zipfile.ZIP_DEFLATED) as dst:
    for item in src.infolist():
        if item.filename != "xl/worksheets/sheet1.xml":
            dst.writestr(item, src.read(item.filename))

# A minimal OpenDocument spreadsheet written by hand (no library at hand writes one here), to
# keep the .ods path covered.
content = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:spreadsheet>
<table:table table:name="物品">
<table:table-row><table:table-cell office:value-type="string"><text:p>物品编号</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>售价</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>00012</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="12.5"><text:p>12.5</text:p></table:table-cell></table:table-row>
</table:table>
<table:table table:name="other"><table:table-row><table:table-cell office:value-type="string"><text:p>not read</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document-content>
"""
manifest = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""
with zipfile.ZipFile(out + "/plain.ods", "w") as ods:
    ods.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    ods.writestr("content.xml", content, zipfile.ZIP_DEFLATED)
    ods.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)
