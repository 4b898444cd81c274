# Writes a Markdown file as a page a browser shows on its own, offline: the README as the About
# page, the privacy policy. Run by the build (cmake -P) with
#   -DCMARK=cmark-gfm -DINPUT=file.md -DOUTPUT=file.html -DTITLE=...
# GitHub's dialect, since the README is written for it (tables, raw pictures).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMARK} --unsafe --extension table --extension autolink --to html
                        ${INPUT}
                OUTPUT_VARIABLE body RESULT_VARIABLE status ERROR_VARIABLE why)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not read ${INPUT}: ${why}")
endif()
set(page [=[<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>@TITLE@</title>
<style>
  :root { color-scheme: light dark; }
  body { margin: 0 auto; max-width: 46em; padding: 1em 1.25em 3em; line-height: 1.5;
         font-family: Inter, system-ui, sans-serif; }
  img { max-width: 45%; height: auto; }
  pre, table { display: block; overflow-x: auto; }
  pre, code { font-size: 0.9em; }
  table { border-collapse: collapse; }
  th, td { border: 1px solid #8886; padding: 0.25em 0.5em; text-align: left; vertical-align: top; }
</style>
</head>
<body>
@BODY@</body>
</html>
]=])
string(REPLACE "@TITLE@" "${TITLE}" page "${page}")
string(REPLACE "@BODY@" "${body}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
