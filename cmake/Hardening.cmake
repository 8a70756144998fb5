# The hardening Debian builds its programs with: checked buffer calls
# (fortify, which needs the optimiser), a stack guard, and relocations
# resolved at start and then made read-only. The sanitizer and fuzz builds
# bring checks of their own that fortify would get in the way of.
option(KWVD_HARDENING "Build with fortify, a stack guard and read-only relocations" ON)
if(KWVD_HARDENING AND NOT KWVD_SANITIZE AND NOT KWVD_FUZZ)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>" -fstack-protector-strong)
  add_link_options("LINKER:-z,relro,-z,now")
endif()
