# The plan of scripts/check-sources-alone: which files to compile on their
# own, and which precompiled header each may take without being given a
# name it would not have alone. Reads $KWVD_WORK/sources and sysdirs; writes
# plan, pchs, pch/N.h and summary there.
use strict;
use warnings;

my ($top, $built, $work, $headers) = @ENV{qw(KWVD_TOP KWVD_BUILD KWVD_WORK KWVD_HEADERS)};
my @sysdirs = do { open(my $in, "<", "$work/sysdirs") or die; map { chomp; $_ } <$in> };

sub project { my $f = shift; return index($f, "$top/") == 0 || index($f, "$built/") == 0; }

# A file's directives: for each include, how it is spelled, whether it is
# under no condition (include guards aside) and whether it comes before any
# code or other directive; and whether the first thing in the file is an
# include.
my %parsed;
sub parse {
  my $file = shift;
  return $parsed{$file} if $parsed{$file};
  my $text = "";
  if (open(my $in, "<", $file)) { local $/; $text = <$in> // ""; }
  $text =~ s{\\\n}{}g;
  $text =~ s{/\*.*?\*/}{my $c = $&; $c =~ tr/\n//cd; $c}gse;
  my (@includes, @conditions, $code, $guard, $started, $modules);
  my $firstIsInclude = 0;
  my @lines = split /\n/, $text;
  for my $i (0 .. $#lines) {
    my $line = $lines[$i];
    $line =~ s{^\s+|\s*(//.*)?$}{}g;
    next if $line eq "";
    if ($line =~ m{^#\s*(\w+)\s*(.*)$}) {
      my ($directive, $rest) = ($1, $2);
      if ($directive eq "include") {
        if ($rest =~ m{^([<"])([^>"]+)[>"]}) {
          $firstIsInclude = 1 unless $started;
          push @includes, { quote => $1, name => $2, definite => !grep({ !$_ } @conditions) && 1, early => !$code };
        } else {
          $code = 1;
        }
        $started = 1;
        next;
      }
      if ($directive eq "pragma" && $rest =~ m{^(once|GCC system_header)\b}) { next; }
      if (!$started && $directive eq "ifndef" && $rest =~ m{^(\w+)$}) {
        # An include guard: the rest is read once, as if unconditional.
        my $name = $1;
        my $j = $i + 1;
        $j++ while $j <= $#lines && $lines[$j] =~ m{^\s*(//.*)?$};
        if ($j <= $#lines && $lines[$j] =~ m{^\s*#\s*define\s+\Q$name\E\b}) {
          $guard = 1;
          push @conditions, 1;
          $lines[$j] = "";
          next;
        }
      }
      $started = 1;
      $code = 1;
      $modules = 1 if $directive =~ m{^(if|elif)} && $rest =~ m{\bQT_(?!BUILD_)\w+_LIB\b};
      if ($directive =~ m{^if}) { push @conditions, 0; }
      elsif ($directive eq "endif") { pop @conditions; }
      next;
    }
    $started = 1;
    $code = 1;
  }
  return $parsed{$file} = { includes => \@includes, firstIsInclude => $firstIsInclude, modules => $modules };
}

# Where an include leads, as the compiler would look for it.
my %found;
sub resolve {
  my ($include, $from, $dirs) = @_;
  (my $here = $from) =~ s{/[^/]*$}{};
  my $key = join("\0", $include->{quote} eq "\"" ? $here : "", $include->{name}, $dirs->{key});
  return $found{$key} if exists $found{$key};
  for my $dir (($include->{quote} eq "\"" ? ($here, @{$dirs->{quote}}) : ()), @{$dirs->{angle}}) {
    my $path = "$dir/$include->{name}";
    if (-f $path) {
      1 while $path =~ s{/[^/]+/\.\./}{/};
      return $found{$key} = $path;
    }
  }
  return $found{$key} = undef;
}

# Every file a file surely reads when it includes the given ones: the files
# they include under no condition, and so on.
my (%next, %named);
sub closure {
  my ($dirs, @roots) = @_;
  my %seen;
  my @queue = @roots;
  while (@queue) {
    my $f = shift @queue;
    next if $seen{$f}++;
    my $key = "$f\0$dirs->{key}";
    unless ($next{$key}) {
      $next{$key} = [grep { defined } map { $_->{definite} ? resolve($_, $f, $dirs) : undef } @{parse($f)->{includes}}];
      if (project($f)) { $named{$_} = 1 for @{$next{$key}}; }
    }
    push @queue, @{$next{$key}};
  }
  return \%seen;
}

# What a file's own code sees: its includes before any code, and all they
# read.
sub before {
  my ($file, $dirs) = @_;
  my @roots = grep { defined } map { $_->{early} && $_->{definite} ? resolve($_, $file, $dirs) : undef }
    @{parse($file)->{includes}};
  if (project($file)) { $named{$_} = 1 for @roots; }
  return closure($dirs, @roots);
}

# The project headers a file includes first, that include first, and so on:
# each is checked by compiling the file when nothing comes before it but a
# precompiled header it could take itself.
sub firsts {
  my ($file, $dirs) = @_;
  my (@chain, %seen);
  while (parse($file)->{firstIsInclude}) {
    my $first = resolve(parse($file)->{includes}[0], $file, $dirs);
    last unless $first && project($first) && !$seen{$first}++;
    push @chain, $first;
    $file = $first;
  }
  return @chain;
}

# A system header may head a precompiled header when a project file or one
# of Qt's class headers includes it by name: those stand alone.
my %standalone;
sub standalone {
  my $file = shift;
  return $standalone{$file} if exists $standalone{$file};
  if ($file =~ m{^(.*/qt6/Qt\w+)/q\w+\.h$}) {
    my $dir = $1;
    unless ($standalone{"$dir/"}++) {
      opendir(my $d, $dir) or return $standalone{$file} = 0;
      for my $class (grep { m{^Q[A-Z]\w*$} } readdir $d) {
        for (@{parse("$dir/$class")->{includes}}) { $standalone{"$dir/$_->{name}"} = 1 if $_->{quote} eq "\""; }
      }
    }
  }
  return $standalone{$file} //= 0;
}

# The compile command as clang takes it: the build's flags less those that
# change no declaration (debug information, warnings, code generation); the
# key of the precompiled headers it can share: less include folders and
# macros (a precompiled header is made with the macros all its users have,
# and clang takes one made with fewer macros than the file has); and Qt's
# module macros, which change what some of Qt's headers declare.
sub command {
  my $own = shift;
  my @words = split / /, $own;
  shift @words;
  my (@kept, @shared, $optimise, $pic, @dirs, @quote);
  while (@words) {
    my $w = shift @words;
    if ($w =~ m{^-(I|isystem|iquote)$}) { $w .= " " . shift @words; }
    if ($w =~ m{^-(I|isystem|iquote)\s*(\S+)$}) {
      push @{$1 eq "iquote" ? \@quote : \@dirs}, $2;
      push @kept, $w;
      next;
    }
    if ($w =~ m{^-O}) { $optimise = $w; next; }
    if ($w =~ m{^-f(PIC|PIE|pic|pie)$}) { $pic = $w; next; }
    next if $w =~ m{^-(g|W|fvisibility|fstack-protector)};
    push @kept, $w;
    push @shared, $w unless $w =~ m{^-[DU]};
  }
  my @tail = ((defined $optimise ? ($optimise =~ m{^-O[0sz]$} ? $optimise : "-O2") : ()), $pic // ());
  return {
    clang => join(" ", "clang++ -Wno-unknown-warning-option", @kept, @tail),
    words => [@kept, @tail],
    shared => join(" ", @shared, @tail),
    macros => [grep { m{^-[DU]} } @kept],
    modules => join(" ", sort grep { m{^-DQT_\w+_LIB$} } @kept),
    dirs => { quote => \@quote, angle => [@dirs, @sysdirs], key => join("\0", @quote, "", @dirs) },
  };
}

# The project headers a file includes, under a condition or not, and those
# they include.
sub projectHeaders {
  my ($file, $dirs) = @_;
  my %seen;
  my @queue = ($file);
  while (@queue) {
    my $f = shift @queue;
    next if $seen{$f}++;
    push @queue, grep { defined && project($_) } map { resolve($_, $f, $dirs) } @{parse($f)->{includes}};
  }
  delete $seen{$file};
  return keys %seen;
}

my (@files, %reached, %checked);
open(my $list, "<", "$work/sources") or die;
while (<$list>) {
  chomp;
  my ($folder, $own, $source, $firstInBatch) = split /\t/;
  my $c = command($own);
  if ($firstInBatch) {
    # The build compiles it alone, and with it the headers it includes first.
    $checked{$_} = 1 for firsts($source, $c->{dirs});
  } else {
    push @files, { folder => $folder, command => $c, own => $own, file => $source, source => 1 };
  }
  next unless $headers;
  for my $h (projectHeaders($source, $c->{dirs})) {
    $reached{$h} //= [$folder, $c, $own];
  }
}
my $sources = @files;
if ($headers) {
  my $n = 0;
  for my $h (sort keys %reached) {
    next if $checked{$h} || index($h, "$built/") == 0 || $h !~ m{\.h$};
    my $tu = "$work/alone/" . ++$n . ".cpp";
    open(my $out, ">", $tu) or die;
    print $out "#include \"$h\"\n";
    close $out;
    my ($folder, $c, $own) = @{$reached{$h}};
    push @files, { folder => $folder, command => $c, own => $own, file => $tu, header => $h };
  }
}

# What each file may take: the system headers its code sees that a project
# file or a Qt class header names (those stand alone), and the project
# headers it sees (each is checked alone as well); for a header alone, those
# that the header's own code sees.
my %size;
for my $f (@files) {
  my $dirs = $f->{command}{dirs};
  $f->{sees} = $f->{header} ? before($f->{header}, $dirs) : before($f->{file}, $dirs);
  $f->{firsts} = [$f->{header} ? ($f->{header}, firsts($f->{header}, $dirs)) : firsts($f->{file}, $dirs)];
}
for my $f (@files) {
  $f->{may} = { map { $_ => 1 } grep { project($_) ? m{\.h$} : $named{$_} || standalone($_) } keys %{$f->{sees}} };
}

# Per key, precompiled headers chosen greedily among candidates: for all the
# files and for each target's, the headers that a share of them may take. A
# file takes the largest it may (in bytes of all the headers read); the
# candidate that saves most is made next, while it saves more than about
# twice its own making. One that reads a header testing Qt's module macros
# serves only files with the same modules; one that holds a project header,
# only files of the same command (a project header may test any macro of
# its target's, and is found through the target's include folders).
my %by;
push @{$by{$_->{command}{shared}}}, $_ for @files;
my $pchs = 0;
for my $key (sort keys %by) {
  my @all = @{$by{$key}};
  my $dirs = $all[0]{command}{dirs};
  my (%target, %taking);
  push @{$target{$_->{own}}}, $_ for @all;
  for my $i (0 .. $#all) { $taking{$_}{$i} = 1 for keys %{$all[$i]{may}}; }
  my (%candidate, %inner);
  for my $group (\@all, grep { @$_ >= 2 } values %target) {
    my %count;
    $count{$_}++ for map { keys %{$_->{may}} } @$group;
    for my $share (1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3) {
      my @set = grep { $count{$_} >= $share * @$group } sort keys %count;
      next unless @set;
      $inner{$_} //= [keys %{closure($dirs, $_)}] for @set;
      my %in;
      for my $h (@set) { $in{$_} = 1 for grep { $_ ne $h } @{$inner{$h}}; }
      my @roots = grep { !$in{$_} } @set;
      next if !@roots || $candidate{"@roots"};
      my ($fewest) = sort { keys %{$taking{$a}} <=> keys %{$taking{$b}} } @roots;
      my @users = grep { my $i = $_; !grep { !$taking{$_}{$i} } @roots } keys %{$taking{$fewest}};
      my $read = closure($dirs, @roots);
      my $weight = 0;
      $weight += ($size{$_} //= -s $_ // 0) for keys %$read;
      my %split;
      if (grep { project($_) } keys %$read) {
        push @{$split{$all[$_]{command}{clang}}}, $all[$_] for @users;
      } elsif (grep { parse($_)->{modules} } keys %$read) {
        push @{$split{$all[$_]{command}{modules}}}, $all[$_] for @users;
      } else {
        $split{""} = [map { $all[$_] } @users];
      }
      $candidate{"@roots"} = [map { { roots => \@roots, weight => $weight, users => $_ } } values %split];
    }
  }
  my @candidates = map { @$_ } values %candidate;
  for my $round (1 .. 256) {
    my ($best, $gain) = (undef, 0);
    for my $c (@candidates) {
      my $g = 0;
      for my $f (@{$c->{users}}) {
        my $more = $c->{weight} - ($f->{saved} // 0);
        $g += $more if $more > 0;
      }
      ($best, $gain) = ($c, $g) if $g > $gain;
    }
    last unless $best && $gain > 2 * $best->{weight};
    $pchs++;
    for my $f (@{$best->{users}}) {
      $f->{can}{$pchs} = $best;
      next if ($f->{saved} // 0) >= $best->{weight};
      @$f{qw(saved pch heads)} = ($best->{weight}, $pchs, $best->{roots});
    }
    @candidates = grep { $_ != $best } @candidates;
  }
}

# A header is checked by a compile where it comes first, after a precompiled
# header it could take itself. A source whose first include would be left to check alone takes instead
# the largest precompiled header that include could take, unless that costs
# it more than a compile of its own would (about 200 kB of headers).
for my $f (grep { $_->{source} && @{$_->{firsts}} && !$checked{$_->{firsts}[0]} } @files) {
  my $sees = before($f->{firsts}[0], $f->{command}{dirs});
  next unless grep { !$sees->{$_} } @{$f->{heads} // []};
  my $read = 0;
  $read += ($size{$_} //= -s $_ // 0) for grep { !project($_) } keys %$sees;
  next if ($f->{saved} // 0) > $read + 200_000;
  my ($n) = sort { $f->{can}{$b}{weight} <=> $f->{can}{$a}{weight} }
    grep { my $c = $f->{can}{$_}; !grep { !$sees->{$_} } @{$c->{roots}} } keys %{$f->{can} // {}};
  @$f{qw(saved pch heads)} = $n ? ($f->{can}{$n}{weight}, $n, $f->{can}{$n}{roots}) : (0, undef, []);
}
# Headers alone that such a compile checks are left out: the sources first,
# then the headers with the longer chains of first includes.
for my $f (sort { !!$a->{header} <=> !!$b->{header} || @{$b->{firsts}} <=> @{$a->{firsts}} } @files) {
  next if $f->{header} && $checked{$f->{header}};
  $f->{keep} = 1;
  my $dirs = $f->{command}{dirs};
  for my $h (@{$f->{firsts}}) {
    my $sees = before($h, $dirs);
    last if grep { !$sees->{$_} } @{$f->{heads} // []};
    $checked{$h} = 1;
  }
}
my @plan = grep { $_->{keep} } @files;
my $alone = grep { $_->{header} } @plan;

# Each precompiled header, made with only the macros every one of its users
# has.
my (%users, %heads);
for my $f (@plan) {
  next unless $f->{pch};
  push @{$users{$f->{pch}}}, $f;
  $heads{$f->{pch}} = $f->{heads};
}
open(my $made, ">", "$work/pchs") or die;
for my $n (sort { $a <=> $b } keys %users) {
  open(my $h, ">", "$work/pch/$n.h") or die;
  print $h "#include \"$_\"\n" for @{$heads{$n}};
  close $h;
  my %everyone;
  for my $f (@{$users{$n}}) { $everyone{$_}++ for @{$f->{command}{macros}}; }
  my $first = $users{$n}[0];
  # Every user's system folders, so that each finds its headers as alone.
  my %seen;
  my @systems = grep { !$seen{$_}++ } grep { m{^-isystem } } map { @{$_->{command}{words}} } @{$users{$n}};
  my @words = grep { !m{^-[DU]} || ($everyone{$_} // 0) == @{$users{$n}} } grep { !m{^-(I|iquote|isystem)} }
    @{$first->{command}{words}};
  # One with a project header serves one command: made with it whole.
  @words = @{$first->{command}{words}}, @systems = () if grep { project($_) } @{$heads{$n}};
  print $made join(" ", "$first->{folder}\tclang++ -Wno-unknown-warning-option", @words, @systems), "\t$n\n";
}
open(my $plan, ">", "$work/plan") or die;
for my $f (@plan) {
  print $plan join("\t", $f->{folder}, $f->{command}{clang}, $f->{own}, $f->{file}, $f->{pch} // ""), "\n";
}
open(my $summary, ">", "$work/summary") or die;
print $summary "$sources sources and " . scalar(keys %checked) . " headers (" . $alone . " alone)";
