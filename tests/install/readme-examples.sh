# Sourced by the install and package tests: builds the examples the three
# libraries' READMEs show (the first ```c or ```cpp block of each), which
# callers copy, against the pkg-config files on PKG_CONFIG_PATH only, into
# the folder $1. Calls fail (defined by the caller) on the first that does
# not build.
readme_example() { # README LANGUAGE OUTPUT
  awk -v open="\`\`\`$2" '$0 == open && !done { inside = 1; next } inside && $0 == "```" { inside = 0; done = 1 } inside' "$1" >"$3"
  [ -s "$3" ] || fail "$1 shows no $2 example"
}

build_readme_examples() { # OUTPUT_FOLDER REPOSITORY
  local out=$1 repo=$2
  readme_example "$repo/faxsend/README.md" c "$out/darvel-send-example.c"
  readme_example "$repo/installer/README.md" c "$out/kelpin-example.c"
  readme_example "$repo/hostaccess/README.md" cpp "$out/merrow2-example.cpp"
  # shellcheck disable=SC2046,SC2086 # pkg-config gives several flags
  cc -std=c11 -Wall -Wextra -Werror ${KWVD_CALLER_CFLAGS:-} -o "$out/darvel-send-example" "$out/darvel-send-example.c" \
    $(pkg-config --cflags --libs Darvel_Send) -ldl || fail "the Darvel_Send README example did not build"
  # shellcheck disable=SC2046,SC2086
  cc -std=c11 -Wall -Wextra -Werror ${KWVD_CALLER_CFLAGS:-} -o "$out/kelpin-example" "$out/kelpin-example.c" \
    $(pkg-config --cflags --libs Kelpin) -ldl || fail "the Kelpin README example did not build"
  # shellcheck disable=SC2046,SC2086
  c++ -std=c++20 -Wall -Wextra -Werror ${KWVD_CALLER_CFLAGS:-} -o "$out/merrow2-example" "$out/merrow2-example.cpp" \
    $(pkg-config --cflags --libs Merrow2) -ldl || fail "the Merrow2 README example did not build"
}

# The Kelpin and Merrow2 examples run: each loads its library by the name the
# README gives, from where the dynamic linker looks.
run_readme_examples() { # OUTPUT_FOLDER
  local out=$1
  env -u KWVD_LIBRARY_PATH "$out/kelpin-example" SplitPath 'SPLIT_PATH=C:/KWVD/X' >"$out/kelpin.out" 2>&1
  grep -q '^result=0$' "$out/kelpin.out" && grep -q '^%SPLIT_DRIVE%=C:$' "$out/kelpin.out" \
    || { cat "$out/kelpin.out" >&2; fail "the Kelpin README example did not split the path"; }
  env -u KWVD_LIBRARY_PATH "$out/merrow2-example" >"$out/merrow2.out" 2>&1 \
    || { cat "$out/merrow2.out" >&2; fail "the Merrow2 README example failed"; }
}
