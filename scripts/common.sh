# What ./run, ./test and ./bench share. They source it after going to the project's root.

die() {
    echo "$0: $*" >&2
    exit 2
}

# Installs the packages of packages.txt that are missing.
install_packages() {
    local missing as_root=()
    missing=$(comm -23 <(sed 's/#.*//; s/ //g; /^$/d' packages.txt | sort -u) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u))
    [ -n "$missing" ] || return 0
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    echo "Installing" $missing >&2
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600)
    "${apt[@]}" update >&2
    "${apt[@]}" install -y --no-install-recommends $missing >&2
}

# build PRESET [TARGET...]: builds in build/PRESET; without a target, everything.
build() {
    local preset=$1
    shift
    install_packages
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" --log-level=WARNING >&2
    cmake --build "build/$preset" ${1:+--target "$@"} >&2
}
