# Writes the assembly that links the start's files into the web module (run at build time by
# cmake/Web.cmake, once they are staged): each file's bytes, and the table of path, size and
# bytes that platform/web/bundle_files.cpp reads, in the order of the paths, so the same files
# give the same module.
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(text "# The start's files, linked into the module (cmake/WebFiles.cmake).\n")
set(table "")
set(i 0)
foreach(f ${files})
  file(SIZE ${STAGE}/${f} size)
  string(LENGTH "/${f}" path_size)
  math(EXPR path_size "${path_size} + 1")
  string(APPEND text
         "\n  .section .rodata.quorila_bundle_${i},\"\",@\n"
         "quorila_bundle_${i}_path:\n  .asciz \"/${f}\"\n  .size quorila_bundle_${i}_path, ${path_size}\n"
         "quorila_bundle_${i}:\n  .incbin \"${STAGE}/${f}\"\n  .size quorila_bundle_${i}, ${size}\n")
  string(APPEND table "  .dc.a quorila_bundle_${i}_path\n  .int32 ${size}\n  .dc.a quorila_bundle_${i}\n")
  math(EXPR i "${i} + 1")
endforeach()
math(EXPR bytes "${i} * 12 + 4")
string(APPEND text
       "\n  .globl quorila_bundle_files\n"
       "  .section .rodata.quorila_bundle_files,\"\",@\n  .p2align 2\nquorila_bundle_files:\n"
       "${table}  .dc.a 0\n  .size quorila_bundle_files, ${bytes}\n")
file(WRITE ${OUT} "${text}")
