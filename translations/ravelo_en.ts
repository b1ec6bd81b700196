<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>About</name>
    <message>
        <source>Ravelo %1
按号码分组统计开奖记录的遗漏次数。

许可证：MIT（版权所有 © 2026 Ravelo developers）
数据文件夹：%2</source>
        <translation>Ravelo %1
Tallies a numbers game&apos;s draw history into groups of numbers.

Licence: MIT (Copyright © 2026 Ravelo developers)
Data folder: %2</translation>
    </message>
    <message>
        <source>关于 Ravelo</source>
        <translation>About Ravelo</translation>
    </message>
</context>
<context>
    <name>ChartWindow</name>
    <message>
        <source>保存图片</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>无法将图片保存为“%1”。</source>
        <translation>Cannot save the picture as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>窗口系统的平台插件：xcb、wayland、offscreen …</source>
        <translation>The window system&apos;s platform plugin: xcb, wayland, offscreen …</translation>
    </message>
    <message>
        <source>X11 的显示，代替 DISPLAY。</source>
        <translation>The X11 display, in place of DISPLAY.</translation>
    </message>
    <message>
        <source>控件的样式。</source>
        <translation>The widgets&apos; style.</translation>
    </message>
    <message>
        <source>Qt 的样式表文件。</source>
        <translation>A Qt style sheet file.</translation>
    </message>
    <message>
        <source>Qt 的平台主题。</source>
        <translation>Qt&apos;s platform theme.</translation>
    </message>
    <message>
        <source>Qt 的选项，见 Qt 的文档。</source>
        <translation>A Qt option; see Qt&apos;s documentation.</translation>
    </message>
    <message>
        <source>从右到左排列窗口。</source>
        <translation>Lays the windows out from right to left.</translation>
    </message>
    <message>
        <source>按号码分组统计开奖记录的遗漏次数。</source>
        <translation>Tallies a numbers game&apos;s draw history into groups of numbers.</translation>
    </message>
    <message>
        <source>（DISPLAY 未设置）</source>
        <translation>(DISPLAY is not set)</translation>
    </message>
    <message>
        <source>ravelo: 连接不到显示 %1，窗口无法打开。请在图形桌面中启动。</source>
        <translation>ravelo: cannot connect to the display %1, so the window cannot open. Start it from a graphical desktop.</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
</context>
<context>
    <name>CurrentMissChart</name>
    <message>
        <source>当前遗漏图</source>
        <translation>Current misses</translation>
    </message>
    <message>
        <source>当前遗漏</source>
        <translation>Current miss</translation>
    </message>
    <message>
        <source>最大遗漏</source>
        <translation>Longest miss</translation>
    </message>
</context>
<context>
    <name>DrawCheckPanel</name>
    <message>
        <source>数据检查</source>
        <translation>Check data</translation>
    </message>
</context>
<context>
    <name>DrawEditor</name>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>粘贴开奖</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>从剪贴板加入开奖（网页、表格复制的行），也可在表格中按 Ctrl+V</source>
        <translation>Add draws from the clipboard (lines copied from a web page or a spreadsheet); Ctrl+V in the table does the same</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>撤销上一次添加或粘贴</source>
        <translation>Undo the last addition or paste</translation>
    </message>
    <message>
        <source>数据检查</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>列出数据文件中不能按原意统计的行</source>
        <translation>List the lines of the draw file that will not tally as meant</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1 在读取之后已被其他程序改动，这次没有写入。表格已按文件的新内容重新载入，请核对后再试。</source>
        <translation>%1 was changed by another program after it was read, so nothing was written. The table now shows the file as it is; check it and try again.</translation>
    </message>
    <message>
        <source>请先按“确定”打开一个号码个数有效的数据文件。</source>
        <translation>First press “OK” to open a draw file with a valid count of numbers.</translation>
    </message>
    <message>
        <source>无法写入 %1，文件保持原样。</source>
        <translation>Unable to write to %1; the file is as it was.</translation>
    </message>
    <message>
        <source>不能添加“%1 %2”：%3。</source>
        <translation>Cannot add “%1 %2”: %3.</translation>
    </message>
    <message>
        <source>剪贴板中没有文字。请先在网页或表格中复制开奖行。</source>
        <translation>The clipboard holds no text. Copy the draws&apos; lines from a web page or a spreadsheet first.</translation>
    </message>
    <message>
        <source>%1 在上次添加之后已被改动，不能撤销；文件保持现在的内容。</source>
        <translation>%1 has changed since the last addition, so it cannot be undone; the file keeps what it holds now.</translation>
    </message>
    <message>
        <source>第%1行 “%2”（提示）：%3</source>
        <translation>Line %1 “%2” (note): %3</translation>
    </message>
    <message>
        <source>第%1行 “%2”：%3</source>
        <translation>Line %1 “%2”: %3</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>数据检查 - %1</source>
        <translation>Check data - %1</translation>
    </message>
    <message>
        <source>期号</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>新开奖的期号，7位</source>
        <translation>The new draw&apos;s issue, 7 characters</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>新开奖的号码，01到X</source>
        <translation>The new draw&apos;s number, 01 to X</translation>
    </message>
    <message numerus="yes">
        <source>%1 共 %n 行，每一行都能按原意统计。</source>
        <translation>
            <numerusform>%1 has %n line; every one tallies as meant.</numerusform>
            <numerusform>%1 has %n lines; every one tallies as meant.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 共 %2：%3不能按原意统计，%4。点一条可在表格中选中那一行。</source>
        <translation>%1 has %2: %3 will not tally as meant, %4. Click an entry to select its row in the table.</translation>
    </message>
    <message numerus="yes">
        <source>%n 行</source>
        <comment>lines of the draw file</comment>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 条提示</source>
        <translation>
            <numerusform>%n note</numerusform>
            <numerusform>%n notes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DrawTexts</name>
    <message>
        <source>看不出期号和号码</source>
        <translation>no issue and number can be read</translation>
    </message>
    <message>
        <source>期号应为7位</source>
        <translation>the issue must be 7 characters</translation>
    </message>
    <message>
        <source>期号只能由数字、英文字母和符号组成，不含空格</source>
        <translation>the issue may hold only digits, Latin letters and symbols, no spaces</translation>
    </message>
    <message>
        <source>号码应为一位或两位数字</source>
        <translation>the number must be one or two digits</translation>
    </message>
    <message>
        <source>号码不在01到%1之间</source>
        <translation>the number is not from 01 to %1</translation>
    </message>
    <message>
        <source>号码后面还有其他内容</source>
        <translation>there is more after the number</translation>
    </message>
    <message>
        <source>与粘贴的第%1行期号相同</source>
        <translation>the same issue as pasted line %1</translation>
    </message>
    <message>
        <source>文件中已有这一期（第%1行，号码%2）</source>
        <translation>the file has this issue already (line %1, number %2)</translation>
    </message>
    <message>
        <source>不比文件中最新的%1期新，不能加在最前面</source>
        <translation>not newer than the file&apos;s newest issue %1, so it cannot go on top</translation>
    </message>
    <message>
        <source>不足10个字符（只有%1个），期号或号码不完整</source>
        <translation>shorter than 10 characters (only %1): the issue or the number is incomplete</translation>
    </message>
    <message>
        <source>号码“%1”不是01到%2的两位数</source>
        <translation>the number “%1” is not two digits from 01 to %2</translation>
    </message>
    <message>
        <source>号码后面还有“%1”</source>
        <translation>“%1” follows the number</translation>
    </message>
    <message>
        <source>期号与第%1行重复</source>
        <translation>the issue repeats line %1</translation>
    </message>
    <message>
        <source>期号比上面第%1行的%2期新，最新的一期应在最前面</source>
        <translation>the issue is newer than issue %2 above it on line %1; the newest draw comes first</translation>
    </message>
    <message>
        <source>与上一行之间缺少期号（%1到%2之间）</source>
        <translation>issues are missing between this line and the one above (between %1 and %2)</translation>
    </message>
    <message>
        <source>与上一行之间缺少%1期</source>
        <translation>issue %1 is missing between this line and the one above</translation>
    </message>
    <message>
        <source>与上一行之间缺少%1到%2共%3期</source>
        <translation>%3 issues, %1 to %2, are missing between this line and the one above</translation>
    </message>
    <message>
        <source>行中有字节顺序标记（文件中间的编码标记）</source>
        <translation>a byte-order mark inside the line (an encoding mark in the middle of the file)</translation>
    </message>
    <message>
        <source>有不能按文件编码读出的字节</source>
        <translation>bytes that cannot be read in the file&apos;s encoding</translation>
    </message>
    <message>
        <source>这一行是%1编码，与文件其余部分不同</source>
        <translation>this line is in %1, unlike the rest of the file</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>无法启动文本编辑器：%1
%2</source>
        <translation>Cannot start the text editor: %1
%2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>找不到文本编辑器。</source>
        <translation>No text editor was found.</translation>
    </message>
    <message>
        <source>%1 以代码 %2 退出。</source>
        <translation>%1 exited with code %2.</translation>
    </message>
    <message>
        <source>%1 异常终止。</source>
        <translation>%1 ended abnormally.</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>序数</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>30行统计</source>
        <translation>Last 30</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>1．X数值请设置在10~50内。<byte value="xd"/>
2．模式2个数相乘必须等于X。</source>
        <translation>1. Set X between 10 and 50.<byte value="xd"/>
2. The two mode numbers multiplied must equal X.</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>内存不足，操作未能完成，已停止。</source>
        <translation>Not enough memory to finish the operation; it was stopped.</translation>
    </message>
    <message>
        <source>操作因意外错误而停止（%1）。</source>
        <translation>The operation was stopped by an unexpected error (%1).</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>找不到程序所在的文件夹，因此不知道数据文件夹在哪里。Ravelo 停止运行，没有读写任何文件。</source>
        <translation>The folder of the program cannot be found, so its data folder is unknown. Ravelo stops without reading or writing any file.</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>&apos;%1&apos; 不是有效的整数值</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>无法打开文件 &quot;%1&quot;。%2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>无法创建文件 &quot;%1&quot;。%2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>数据文件名 &quot;%1.dat&quot; 无效：X 值不能含有 &quot;/&quot;、&quot;\&quot;、&quot;:&quot;、&quot;..&quot; 或 NUL。</source>
        <translation>Invalid draw file name &quot;%1.dat&quot;: the X value may not contain &quot;/&quot;, &quot;\&quot;, &quot;:&quot;, &quot;..&quot; or NUL.</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 有 %2 MB，但可用内存只有 %3 MB。</source>
        <translation>The draw file &quot;%1&quot; is %2 MB large but only %3 MB of memory is free.</translation>
    </message>
    <message>
        <source>读取数据文件 &quot;%1&quot; 约需 %2 MB 内存，但可用内存只有 %3 MB。</source>
        <translation>The draw file &quot;%1&quot; needs about %2 MB of memory to be read but only %3 MB is free.</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 有 %2 期，统计约需 %3 MB 内存，但可用内存只有 %4 MB。</source>
        <translation>The draw file &quot;%1&quot; holds %2 draws; tallying them needs about %3 MB but only %4 MB of memory is free.</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 的期数太多，内存容纳不下。</source>
        <translation>The draw file &quot;%1&quot; holds more draws than fit into memory.</translation>
    </message>
    <message>
        <source>程序旁边没有数据文件夹，也不知道用户的数据文件夹在哪里：XDG_DATA_HOME 和 HOME 都不是绝对路径。Ravelo 停止运行，没有读写任何文件。</source>
        <translation>There is no data folder beside the program, and the user&apos;s data folder is unknown: neither XDG_DATA_HOME nor HOME is an absolute path. Ravelo stops without reading or writing any file.</translation>
    </message>
    <message>
        <source>读取文件 &quot;%1&quot; 约需 %2 MB 内存，但可用内存只有 %3 MB。</source>
        <translation>The file &quot;%1&quot; needs about %2 MB of memory to be read but only %3 MB is free.</translation>
    </message>
</context>
<context>
    <name>GroupCharts</name>
    <message>
        <source>出现次数：%1</source>
        <translation>Hits: %1</translation>
    </message>
    <message>
        <source>理论次数：%1</source>
        <translation>Expected hits: %1</translation>
    </message>
    <message>
        <source>当前遗漏：%1</source>
        <translation>Current miss: %1</translation>
    </message>
    <message>
        <source>最大遗漏：%1（止于%2）</source>
        <translation>Longest miss: %1 (ended at %2)</translation>
    </message>
    <message>
        <source>最大遗漏：%1</source>
        <translation>Longest miss: %1</translation>
    </message>
    <message>
        <source>平均遗漏：%1</source>
        <translation>Average miss: %1</translation>
    </message>
    <message>
        <source>近30期：%1</source>
        <translation>Last 30 draws: %1</translation>
    </message>
    <message>
        <source>走势图</source>
        <translation>Trend chart</translation>
    </message>
    <message>
        <source>当前遗漏图</source>
        <translation>Current misses</translation>
    </message>
    <message>
        <source>最大遗漏：%1（进行中）</source>
        <translation>Longest miss: %1 (still running)</translation>
    </message>
</context>
<context>
    <name>PastePreview</name>
    <message>
        <source>粘贴开奖</source>
        <translation>Paste draws</translation>
    </message>
    <message>
        <source>剪贴板中没有可以加入 %1 的开奖。</source>
        <translation>The clipboard holds no draw that can be added to %1.</translation>
    </message>
    <message numerus="yes">
        <source>将把 %n 期加到 %1 的最前面（最新的在前）：</source>
        <translation>
            <numerusform>%n draw will go on top of %1 (newest first):</numerusform>
            <numerusform>%n draws will go on top of %1 (newest first):</numerusform>
        </translation>
    </message>
    <message>
        <source>序数</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>No.</translation>
    </message>
    <message numerus="yes">
        <source>未加入的 %n 行：</source>
        <translation>
            <numerusform>%n line left out:</numerusform>
            <numerusform>%n lines left out:</numerusform>
        </translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 行空行或标题行，已略过。</source>
        <translation>
            <numerusform>%n blank or title line was passed over.</numerusform>
            <numerusform>%n blank or title lines were passed over.</numerusform>
        </translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TallyGrid</name>
    <message>
        <source>已复制 %1 × %2</source>
        <extracomment>The note after a copy: how many rows and how many columns went to the clipboard.</extracomment>
        <translation>Copied %1 × %2</translation>
    </message>
    <message numerus="yes">
        <source>%n 行</source>
        <translation>
            <numerusform>%n row</numerusform>
            <numerusform>%n rows</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 列</source>
        <translation>
            <numerusform>%n column</numerusform>
            <numerusform>%n columns</numerusform>
        </translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>Thelp</name>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>概述</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>本软件主要用途是对一定范围内数值进行统计。</source>
        <translation>Ravelo tallies how draws fall on a range of numbers.</translation>
    </message>
    <message>
        <source>用法</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>1．设置数值。先确定X值，X值是数值个数，范围(10~50)。如：</source>
        <translation>1. Set X, how many numbers there are (10~50). E.g.:</translation>
    </message>
    <message>
        <source>&#x3000;X=10，意思是指对10个数值进行统计，10个数值为(01~10)；</source>
        <translation>&#x3000;X=10 tallies the 10 numbers (01~10);</translation>
    </message>
    <message>
        <source>&#x3000;X=20，意思是指对20个数值进行统计，20个数值为(01~20)。</source>
        <translation>&#x3000;X=20 tallies the 20 numbers (01~20).</translation>
    </message>
    <message>
        <source>2．填写模式。模式(X=A×B)，X值等于A乘以B。比如：</source>
        <translation>2. Fill in the mode (X=A×B): X equals A times B. E.g.:</translation>
    </message>
    <message>
        <source>&#x3000;X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。</source>
        <translation>&#x3000;X=10 has the modes (10=1×10  10=2×5  10=5×2  10=10×1).</translation>
    </message>
    <message>
        <source>&#x3000;一般取A&gt;B。</source>
        <translation>&#x3000;Usually A&gt;B.</translation>
    </message>
    <message>
        <source>3．修改数据。软件含一个数据文件(36.dat)，是南粤风采好彩1</source>
        <translation>3. Edit the data. Ravelo comes with 36.dat, a sample in</translation>
    </message>
    <message>
        <source>&#x3000;定X值时，会自动生成对应的空文件。</source>
        <translation>&#x3000;files like it; setting X makes an empty one.</translation>
    </message>
    <message>
        <source>&#x3000;格式的示例。要建立自己的数据文件，请参照该文件内容。设</source>
        <translation>&#x3000;the format of Nanyue Fengcai Haocai 1. Make your own</translation>
    </message>
</context>
<context>
    <name>Tmain_</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>模式=</source>
        <translation>Mode=</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>Seq.</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ravelo 号码分组统计</source>
        <translation>Ravelo number group tally</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>数据文件(*.dat)</source>
        <translation>Data files (*.dat)</translation>
    </message>
    <message>
        <source>第%1期</source>
        <translation>Issue %1</translation>
    </message>
    <message>
        <source>%1

输入框显示的是默认值。在您按下“确定”之前，set.ini 保持原样。</source>
        <translation>%1

The fields show the defaults. set.ini is left as it is until you press “OK”.</translation>
    </message>
    <message>
        <source>无法打开文件对话框：数据文件夹的名称含有系统编码无法表示的字节，对话框会显示另一个文件夹。
%1</source>
        <translation>Cannot open the file dialog: the name of the data folder holds bytes that the system&apos;s encoding cannot show, so the dialog would show another folder.
%1</translation>
    </message>
    <message>
        <source>无法启动文本编辑器：文件的路径含有系统编码无法表示的字节，编辑器会打开另一个文件。
%1</source>
        <translation>Cannot start the text editor: the file&apos;s path holds bytes that the system&apos;s encoding cannot show, so the editor would open another file.
%1</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>走势图-%1</source>
        <translation>trend-%1</translation>
    </message>
    <message>
        <source>走势图 %1</source>
        <translation>Trend chart %1</translation>
    </message>
    <message>
        <source>遗漏</source>
        <translation>Miss</translation>
    </message>
    <message>
        <source>出现</source>
        <translation>Hit</translation>
    </message>
    <message>
        <source>期号</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>滚轮缩放，拖动平移</source>
        <translation>Wheel to zoom, drag to pan</translation>
    </message>
    <message>
        <source>%1 走势图</source>
        <translation>Trend of %1</translation>
    </message>
    <message>
        <source>最大遗漏 %1</source>
        <translation>Longest miss %1</translation>
    </message>
    <message>
        <source>平均遗漏 %1</source>
        <translation>Average miss %1</translation>
    </message>
    <message>
        <source>平均遗漏 -</source>
        <translation>Average miss -</translation>
    </message>
</context>
</TS>
